// Loadable modules: the parts of the program that need large libraries
// (printing through CUPS, PDF through cairo) are built as modules and loaded
// when a job first needs them, so that the program starts without those
// libraries.
#pragma once

#include <string>

struct ModuleEntry {
    void* entry = nullptr;
    std::string failure;  // when there is no entry: why, as the user reads it
};

// The entry point entryName of the module fileName ("kinscribe-pdf.so"),
// looked for beside the running program and then in the program's own
// directory for modules in an installed tree. Nothing else can point the
// program at another file: no environment variable, no current directory.
// A module is loaded once and stays loaded. The failure names the module as
// `description` says ("the PDF module"): "the PDF module kinscribe-pdf.so
// cannot be loaded: ...".
ModuleEntry findModuleEntry(const std::string& description, const std::string& fileName, const char* entryName);
