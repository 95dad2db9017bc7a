#include "framework/library.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "framework/text/string_helpers.h"
#include "platform/process.h"

namespace zentrik {
namespace {

struct Entry {
  const char* name;
  StaticKind kind;
  DescribeRows rows;
};

// Built while static objects are constructed, before the entry function runs.
std::vector<Entry>& Registry() {
  static std::vector<Entry> entries;
  return entries;
}

bool LessIgnoringCase(const Entry& a, const Entry& b) {
  std::string_view x(a.name), y(b.name);
  for (size_t i = 0; i < x.size() && i < y.size(); ++i) {
    const char cx = AsciiLower(x[i]), cy = AsciiLower(y[i]);
    if (cx != cy) return cx < cy;
  }
  return x.size() < y.size();
}

void* g_module = nullptr;
std::once_flag g_attach_once;

}  // namespace

static void AttachNow(void* module);

ComponentRegistration::ComponentRegistration(const char* name, StaticKind kind, DescribeRows rows) {
  Registry().push_back({name, kind, rows});
}

std::vector<RegisteredComponent> RegisteredComponents() {
  std::vector<RegisteredComponent> out;
  for (const auto& e : Registry()) out.push_back({e.name, e.rows});
  return out;
}

int StaticInit(StaticKind kind, void* module) {
  g_module = module;
  switch (kind) {
    case StaticKind::kNone:
      break;
    case StaticKind::kSockets:
      platform::StartSocketServices(module);
      break;
    case StaticKind::kIpHelperSockets:
      platform::LoadIpHelper();
      platform::StartSocketServices(module);
      break;
    case StaticKind::kIpHelper:
      platform::LoadIpHelper();
      break;
    case StaticKind::kIcmp:
      platform::LoadIcmpLibrary();
      break;
  }
  return 0;
}

int StaticDestroy(StaticKind kind) {
  switch (kind) {
    case StaticKind::kNone:
      break;
    case StaticKind::kSockets:
      platform::StopSocketServices();
      break;
    case StaticKind::kIpHelperSockets:
      platform::FreeIpHelper();
      platform::StopSocketServices();
      break;
    case StaticKind::kIpHelper:
      platform::FreeIpHelper();
      break;
    case StaticKind::kIcmp:
      platform::FreeIcmpLibrary();
      break;
  }
  return 0;
}

void LibraryAttach(void* module) {
  std::call_once(g_attach_once, [module] { AttachNow(module); });
}

static void AttachNow(void* module) {
  platform::InitCreateLock();
  auto& entries = Registry();
  std::stable_sort(entries.begin(), entries.end(), LessIgnoringCase);
  for (const auto& e : entries) StaticInit(e.kind, module);
}

void LibraryDetach() {
  for (const auto& e : Registry()) StaticDestroy(e.kind);
  platform::DeleteCreateLock();
}

// A program linked with the engines directly has no library entry function.
void EnsureLibraryAttached() { LibraryAttach(g_module); }

CreateLockGuard::CreateLockGuard() { platform::EnterCreateLock(); }
CreateLockGuard::~CreateLockGuard() { platform::LeaveCreateLock(); }

}  // namespace zentrik
