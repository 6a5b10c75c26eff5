#include "platform/modules.h"

#include <dlfcn.h>
#include <sys/auxv.h>

#include <filesystem>
#include <map>
#include <system_error>
#include <vector>

#ifndef KINSCRIBE_MODULE_DIR_FROM_BIN
#error "KINSCRIBE_MODULE_DIR_FROM_BIN: the modules' directory relative to the program's"
#endif

namespace {

namespace fs = std::filesystem;

// The program's real path: from /proc; where that is not mounted (a bare
// chroot), the path the program was started by, as the system passed it on,
// with its links resolved.
fs::path programPath() {
    std::error_code error;
    fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (!error && !program.empty()) return program;
    const char* started = reinterpret_cast<const char*>(getauxval(AT_EXECFN));
    if (started == nullptr || *started == '\0') return {};
    program = fs::canonical(started, error);
    return error ? fs::path() : program;
}

// The directories a module may come from: the program's own (the build
// tree), then the modules' directory of the tree it is installed in, found
// from the program's real location so that any prefix works.
std::vector<fs::path> moduleDirectories() {
    fs::path program = programPath();
    if (program.empty()) return {};
    fs::path programDirectory = program.parent_path();
    return {programDirectory, (programDirectory / KINSCRIBE_MODULE_DIR_FROM_BIN).lexically_normal()};
}

// dlerror() names the file first; the message keeps what went wrong.
std::string loadError(const fs::path& path) {
    const char* error = dlerror();
    std::string text = error != nullptr ? error : "unknown error";
    std::string prefix = path.string() + ": ";
    if (text.starts_with(prefix)) text.erase(0, prefix.size());
    return text;
}

struct LoadedModule {
    void* handle = nullptr;
    std::string failure;
};

// The file beside the program when it is there, else the one of the
// installed tree; a file that is there but does not load is not passed
// over for another.
LoadedModule loadModule(const std::string& fileName) {
    std::vector<fs::path> directories = moduleDirectories();
    if (directories.empty()) return {nullptr, "the program's own location is not known"};
    fs::path path;
    for (const fs::path& directory : directories) {
        path = directory / fileName;
        std::error_code error;
        if (fs::exists(path, error)) break;
    }
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return {nullptr, loadError(path)};
    return {handle, ""};
}

}  // namespace

ModuleEntry findModuleEntry(const std::string& description, const std::string& fileName, const char* entryName) {
    // Modules stay loaded for the rest of the run; one that failed is tried
    // again the next time, as a missing file may have been put in place.
    static std::map<std::string, void*> loaded;
    void*& handle = loaded[fileName];
    std::string cannot = description + " " + fileName + " cannot be loaded: ";
    if (handle == nullptr) {
        LoadedModule module = loadModule(fileName);
        if (module.handle == nullptr) return {nullptr, cannot + module.failure};
        handle = module.handle;
    }
    dlerror();
    void* entry = dlsym(handle, entryName);
    if (entry == nullptr) return {nullptr, cannot + "it has no entry point " + entryName};
    return {entry, ""};
}
