# One object library a folder of src/, linked only to the folders it may include.
# Sources are found by globbing, so adding a file needs no edit here.

# Folder -> folders it may include (besides itself).
set(ZK_DEPS_platform "")
set(ZK_DEPS_framework platform)
set(ZK_DEPS_transport framework platform)
set(ZK_DEPS_xml framework platform)
set(ZK_DEPS_mime transport xml framework platform)
set(ZK_DEPS_http mime transport xml framework platform)
set(ZK_DEPS_feeds http mime transport xml framework platform)
set(ZK_DEPS_dav http mime transport xml framework platform)
set(ZK_DEPS_mail mime transport xml framework platform)
set(ZK_DEPS_messaging mime transport xml framework platform)
set(ZK_DEPS_netservices transport framework platform)
set(ZK_DEPS_transfer transport framework platform)
set(ZK_FOLDERS platform framework transport xml mime http feeds dav mail messaging netservices
    transfer)

macro(zentrik_setup_toolchain)
  if(ZENTRIK_PLATFORM STREQUAL "win32")
    enable_language(RC)
    set(ZK_WARNINGS -Wall -Wextra -Werror -Wno-unknown-pragmas -Wno-cast-function-type -Wno-restrict)
    # Everything static: the DLL imports system libraries only.
    set(CMAKE_EXE_LINKER_FLAGS "${CMAKE_EXE_LINKER_FLAGS} -static -static-libgcc -static-libstdc++")
    set(CMAKE_SHARED_LINKER_FLAGS
        "${CMAKE_SHARED_LINKER_FLAGS} -static -static-libgcc -static-libstdc++ -Wl,--dynamicbase,--nxcompat,--high-entropy-va,--exclude-all-symbols")
    set(ZK_SYSTEM_LIBS ws2_32 user32 advapi32 kernel32)
    add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601 ZENTRIK_WIN32=1)
  else()
    set(ZK_WARNINGS -Wall -Wextra -Werror -Wno-unknown-pragmas $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>)
    set(ZK_SYSTEM_LIBS pthread)
    add_compile_definitions(ZENTRIK_POSIX=1)
    if(ZENTRIK_SANITIZE)
      add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                          -fno-omit-frame-pointer)
      add_link_options(-fsanitize=address,undefined)
    endif()
    if(ZENTRIK_FUZZ)
      add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                          -fno-omit-frame-pointer)
      add_link_options(-fsanitize=address,undefined)
    endif()
  endif()
  if(ZENTRIK_PLATFORM STREQUAL "win32")
    # The DLL carries zlib inside it: it may import system libraries only.
    set(ZLIB_USE_STATIC_LIBS ON)
  endif()
  find_package(ZLIB REQUIRED)
endmacro()

function(zentrik_folder_sources folder out)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp)
  # Each build takes one platform implementation.
  if(ZENTRIK_PLATFORM STREQUAL "win32")
    list(FILTER srcs EXCLUDE REGEX "/src/platform/posix/")
  else()
    list(FILTER srcs EXCLUDE REGEX "/src/platform/win32/")
  endif()
  set(${out} ${srcs} PARENT_SCOPE)
endfunction()

macro(zentrik_add_library)
  set(ZK_OBJECT_TARGETS "")
  foreach(folder IN LISTS ZK_FOLDERS)
    zentrik_folder_sources(${folder} srcs)
    if(NOT srcs)
      continue()
    endif()
    add_library(zk_${folder} OBJECT ${srcs})
    target_include_directories(zk_${folder} PUBLIC ${CMAKE_SOURCE_DIR}/include ${CMAKE_SOURCE_DIR}/src)
    target_compile_options(zk_${folder} PRIVATE ${ZK_WARNINGS})
    target_compile_definitions(zk_${folder} PRIVATE ZENTRIK_BUILDING_LIBRARY=1)
    target_link_libraries(zk_${folder} PUBLIC ZLIB::ZLIB)
    foreach(dep IN LISTS ZK_DEPS_${folder})
      if(TARGET zk_${dep})
        target_link_libraries(zk_${folder} PUBLIC zk_${dep})
      endif()
    endforeach()
    list(APPEND ZK_OBJECT_TARGETS zk_${folder})
  endforeach()

  set(objs "")
  foreach(t IN LISTS ZK_OBJECT_TARGETS)
    list(APPEND objs $<TARGET_OBJECTS:${t}>)
  endforeach()

  if(NOT ZENTRIK_FUZZ)
    # The library itself: the DLL on Windows, a shared object on the stand-in.
    if(ZENTRIK_PLATFORM STREQUAL "win32")
      add_library(zentrik SHARED ${objs} ${CMAKE_SOURCE_DIR}/src/platform/win32/version.rc)
      set_target_properties(zentrik PROPERTIES PREFIX "" IMPORT_PREFIX "" IMPORT_SUFFIX ".lib"
                                               RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}
                                               ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
    else()
      add_library(zentrik SHARED ${objs})
      set_target_properties(zentrik PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
    endif()
    target_include_directories(zentrik PUBLIC $<BUILD_INTERFACE:${CMAKE_SOURCE_DIR}/include>
                                              $<INSTALL_INTERFACE:include>)
    target_link_libraries(zentrik PRIVATE ZLIB::ZLIB ${ZK_SYSTEM_LIBS})
    # The name an outside project uses after find_package(zentrik), also inside this tree.
    add_library(zentrik::zentrik ALIAS zentrik)
  endif()

  # Internal tests and fuzz targets link the engines directly.
  add_library(zentrik_internal STATIC ${objs})
  target_include_directories(zentrik_internal PUBLIC ${CMAKE_SOURCE_DIR}/include ${CMAKE_SOURCE_DIR}/src)
  target_compile_definitions(zentrik_internal INTERFACE ZENTRIK_STATIC=1)
  target_link_libraries(zentrik_internal PUBLIC ZLIB::ZLIB ${ZK_SYSTEM_LIBS})
endmacro()
