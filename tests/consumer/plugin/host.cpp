// SPDX-License-Identifier: MIT
// Loads the plugin and runs it; the host itself knows nothing of valio.
#include <dlfcn.h>

#include <cstdio>

int main() {
  void* plugin = dlopen(PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
  if (plugin == nullptr) {
    std::fprintf(stderr, "host: %s\n", dlerror());
    return 2;
  }
  using Run = int();
  auto* run = reinterpret_cast<Run*>(dlsym(plugin, "plugin_run"));
  if (run == nullptr) {
    std::fprintf(stderr, "host: %s\n", dlerror());
    return 2;
  }
  return run() == 0 ? 0 : 1;
}
