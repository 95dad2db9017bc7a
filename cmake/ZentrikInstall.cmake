# cmake --install and CPack: the library, its import library, the headers and a CMake package
# that find_package(zentrik) reads. The zip holds the same tree as the install prefix.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(ZK_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/zentrik)
install(TARGETS zentrik EXPORT zentrikTargets
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/include/zentrik DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(EXPORT zentrikTargets NAMESPACE zentrik:: DESTINATION ${ZK_CMAKE_DIR})

configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/zentrikConfig.cmake.in
                              ${CMAKE_BINARY_DIR}/zentrikConfig.cmake INSTALL_DESTINATION ${ZK_CMAKE_DIR})
# The exports of one release keep their ids; a newer minor release only adds to them.
write_basic_package_version_file(${CMAKE_BINARY_DIR}/zentrikConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/zentrikConfig.cmake ${CMAKE_BINARY_DIR}/zentrikConfigVersion.cmake
        DESTINATION ${ZK_CMAKE_DIR})

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME zentrik)
set(CPACK_PACKAGE_VENDOR Zentrik)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Internet-protocol components behind a flat C interface")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
if(ZENTRIK_PLATFORM STREQUAL "win32")
  set(CPACK_SYSTEM_NAME win64)
endif()
set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}-${CPACK_PACKAGE_VERSION}-${CPACK_SYSTEM_NAME})
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
# The debug information stays in the build tree.
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)
