/*
 * Opens the CUPS client library at run time and fills a table of function pointers from it. The
 * result holds either the complete table or a text saying why printing through CUPS is
 * unavailable, so a caller looks at `failure` before using `calls`. The process-wide instance is
 * loaded on first use and then shared.
 */
#include "host/printer/cups_library.h"

#include <dlfcn.h>

namespace host {
namespace {

// Looks `name` up in `library` into `call`; false, with the reason in `failure`, when the
// library has no such symbol.
template <typename Function>
bool Resolve(void* library, const char* name, Function*& call, std::string& failure) {
  dlerror();  // a symbol's value may be null: only dlerror tells a missing one
  void* symbol = dlsym(library, name);
  // Reading dlerror clears it, so its text is read once and copied into `failure` before a later
  // dl call can replace it.
  if (const char* error = dlerror(); error != nullptr || symbol == nullptr) {
    failure = std::string(name) + ": " + (error != nullptr ? error : "its address is null");
    return false;
  }
  // The pointer type comes from the member of `CupsCalls`; nothing checks it against the library,
  // so a wrong declaration there shows only when the call is made.
  call = reinterpret_cast<Function*>(symbol);
  return true;
}

// The chain stops at the first missing symbol: `failure` names that one alone, and the pointers
// before it are already set.
bool ResolveAll(void* library, CupsCalls& calls, std::string& failure) {
  return Resolve(library, "cupsServer", calls.cupsServer, failure) &&
         Resolve(library, "ippPort", calls.ippPort, failure) &&
         Resolve(library, "cupsEncryption", calls.cupsEncryption, failure) &&
         Resolve(library, "httpConnect2", calls.httpConnect2, failure) &&
         Resolve(library, "httpClose", calls.httpClose, failure) &&
         Resolve(library, "cupsLastError", calls.cupsLastError, failure) &&
         Resolve(library, "cupsLastErrorString", calls.cupsLastErrorString, failure) &&
         Resolve(library, "cupsGetDests2", calls.cupsGetDests2, failure) &&
         Resolve(library, "cupsGetNamedDest", calls.cupsGetNamedDest, failure) &&
         Resolve(library, "cupsFreeDests", calls.cupsFreeDests, failure) &&
         Resolve(library, "cupsGetOption", calls.cupsGetOption, failure) &&
         Resolve(library, "cupsCopyDestInfo", calls.cupsCopyDestInfo, failure) &&
         Resolve(library, "cupsFreeDestInfo", calls.cupsFreeDestInfo, failure) &&
         Resolve(library, "cupsFindDestDefault", calls.cupsFindDestDefault, failure) &&
         Resolve(library, "cupsGetDestMediaDefault", calls.cupsGetDestMediaDefault, failure) &&
         Resolve(library, "ippNewRequest", calls.ippNewRequest, failure) &&
         Resolve(library, "ippAddString", calls.ippAddString, failure) &&
         Resolve(library, "cupsDoRequest", calls.cupsDoRequest, failure) &&
         Resolve(library, "ippFindAttribute", calls.ippFindAttribute, failure) &&
         Resolve(library, "ippGetString", calls.ippGetString, failure) &&
         Resolve(library, "ippDelete", calls.ippDelete, failure) &&
         Resolve(library, "cupsCreateDestJob", calls.cupsCreateDestJob, failure) &&
         Resolve(library, "cupsStartDestDocument", calls.cupsStartDestDocument, failure) &&
         Resolve(library, "cupsWriteRequestData", calls.cupsWriteRequestData, failure) &&
         Resolve(library, "cupsFinishDestDocument", calls.cupsFinishDestDocument, failure) &&
         Resolve(library, "cupsCancelJob2", calls.cupsCancelJob2, failure);
}

}  // namespace

CupsLibrary LoadCupsLibrary(const char* name) {
  CupsLibrary library;
  const std::string which =
      std::string(name) + ", the CUPS client library (Debian package " + kCupsPackage + "),";
  // RTLD_LOCAL: its symbols serve these calls only, never another library's look-ups.
  void* handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
  // With RTLD_NOW, a library whose own dependencies cannot be resolved fails here, not at some
  // later call.
  if (handle == nullptr) {
    const char* error = dlerror();
    library.failure = "cannot load " + which + " to reach the print server: " +
                      (error != nullptr ? error : "no reason given");
    return library;
  }
  std::string missing;
  if (!ResolveAll(handle, library.calls, missing)) {
    // Unloading is still possible here because none of its functions has been called. The table is
    // then cleared, since the pointers found before the missing one would lead into unmapped code.
    dlclose(handle);
    library.calls = {};
    library.failure = which + " lacks a call this program makes: " + missing;
  }
  // Loaded, it stays until the process ends: the library keeps state (its connections, its
  // per-thread data) that unloading would leave dangling.
  return library;
}

// Initialisation of the static runs once, even when threads race to it. A failure is kept as well:
// a library installed later is found only after a restart.
const CupsLibrary& ProcessCups() {
  static const CupsLibrary library = LoadCupsLibrary(kCupsLibraryName);
  return library;
}

}  // namespace host
