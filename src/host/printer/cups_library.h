#pragma once

#include <cups/cups.h>

#include <string>

namespace host {

// The CUPS client library is loaded at run time, not linked: it brings some 27 libraries of its
// own (TLS, Kerberos, DNS-SD), which cost every start a few milliseconds and a few megabytes,
// and only a run that speaks to a print server needs it. The prototypes are the library's own
// headers', so a call through this table is checked as a direct call would be.

// The library's name as the dynamic loader looks it up, and the Debian package that has it.
inline constexpr const char* kCupsLibraryName = "libcups.so.2";
inline constexpr const char* kCupsPackage = "libcups2";

// Every call of the library the print queues make, each named as the library names it.
struct CupsCalls {
  decltype(&::cupsServer) cupsServer = nullptr;
  decltype(&::ippPort) ippPort = nullptr;
  decltype(&::cupsEncryption) cupsEncryption = nullptr;
  decltype(&::httpConnect2) httpConnect2 = nullptr;
  decltype(&::httpClose) httpClose = nullptr;
  decltype(&::cupsLastError) cupsLastError = nullptr;
  decltype(&::cupsLastErrorString) cupsLastErrorString = nullptr;
  decltype(&::cupsGetDests2) cupsGetDests2 = nullptr;
  decltype(&::cupsGetNamedDest) cupsGetNamedDest = nullptr;
  decltype(&::cupsFreeDests) cupsFreeDests = nullptr;
  decltype(&::cupsGetOption) cupsGetOption = nullptr;
  decltype(&::cupsCopyDestInfo) cupsCopyDestInfo = nullptr;
  decltype(&::cupsFreeDestInfo) cupsFreeDestInfo = nullptr;
  decltype(&::cupsFindDestDefault) cupsFindDestDefault = nullptr;
  decltype(&::cupsGetDestMediaDefault) cupsGetDestMediaDefault = nullptr;
  decltype(&::ippNewRequest) ippNewRequest = nullptr;
  decltype(&::ippAddString) ippAddString = nullptr;
  decltype(&::cupsDoRequest) cupsDoRequest = nullptr;
  decltype(&::ippFindAttribute) ippFindAttribute = nullptr;
  decltype(&::ippGetString) ippGetString = nullptr;
  decltype(&::ippDelete) ippDelete = nullptr;
  decltype(&::cupsCreateDestJob) cupsCreateDestJob = nullptr;
  decltype(&::cupsStartDestDocument) cupsStartDestDocument = nullptr;
  decltype(&::cupsWriteRequestData) cupsWriteRequestData = nullptr;
  decltype(&::cupsFinishDestDocument) cupsFinishDestDocument = nullptr;
  decltype(&::cupsCancelJob2) cupsCancelJob2 = nullptr;
};

struct CupsLibrary {
  // Every call resolved, when `failure` is empty.
  CupsCalls calls;
  // Why the library cannot be used, for the user: the library, its package and the dynamic
  // loader's words.
  std::string failure;

  bool loaded() const { return failure.empty(); }
};

// Loads the library by `name` (searched as the dynamic loader searches) and resolves every
// call. A library that lacks one is unloaded again and named with the call it lacks.
CupsLibrary LoadCupsLibrary(const char* name);

// This process's CUPS library: loaded at the first call, then kept for the rest of the run
// (and for every child forked after it).
const CupsLibrary& ProcessCups();

}  // namespace host
