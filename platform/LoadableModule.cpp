/*
 * Finds the folder of the running executable through /proc and looks up symbols in shared modules
 * at run time, handing loader failures back as text.
 */
#include "platform/LoadableModule.h"

#include <climits>

#include <dlfcn.h>
#include <unistd.h>

std::string ProgramFolder()
{
    char buffer[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer);
    // readlink cuts a long path without an error, so a completely filled buffer counts as failure.
    if (length <= 0 || size_t(length) >= sizeof buffer)
        return std::string();
    const std::string path(buffer, size_t(length));
    const std::string::size_type slash = path.rfind('/');
    // /opt/app/prog gives /opt/app; for /prog the slash at 0 is kept, giving /.
    return slash == std::string::npos ? std::string() : path.substr(0, slash == 0 ? 1 : slash);
}

void* LoadModuleSymbol(const std::string& path, const char* symbol, std::string& error)
{
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char* reason = dlerror();
        error = reason ? reason : path;
        return nullptr;
    }
    void* address = dlsym(module, symbol);
    if (!address) {
        const char* reason = dlerror();
        error = reason ? reason : symbol;
        return nullptr;
    }
    return address;
}
