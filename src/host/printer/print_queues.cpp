#include "host/printer/print_queues.h"

#include <cups/cups.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

namespace host {
namespace {

constexpr int kConnectTimeOutMs = 30'000;
constexpr std::size_t kChunk = 64 * 1024;

struct DestsFree {
  int count;
  void operator()(cups_dest_t* dests) const { cupsFreeDests(count, dests); }
};
using Dest = std::unique_ptr<cups_dest_t, DestsFree>;

struct HttpClose {
  void operator()(http_t* http) const { httpClose(http); }
};
using Connection = std::unique_ptr<http_t, HttpClose>;

struct InfoFree {
  void operator()(cups_dinfo_t* info) const { cupsFreeDestInfo(info); }
};
using DestInfo = std::unique_ptr<cups_dinfo_t, InfoFree>;

std::string Option(const cups_dest_t& dest, const char* name) {
  const char* value = cupsGetOption(name, dest.num_options, dest.options);
  return value == nullptr ? std::string() : std::string(value);
}

// The words the queue's administrator or printer gave for its state (cupsdisable -r), which
// the queue's list entry does not hold; empty when there are none.
std::string StateMessage(http_t* http, const cups_dest_t& dest) {
  const std::string uri = Option(dest, "printer-uri-supported");
  if (uri.empty()) return {};
  ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
               "printer-state-message");
  ipp_t* response = cupsDoRequest(http, request, "/");
  std::string message;
  if (ipp_attribute_t* found = ippFindAttribute(response, "printer-state-message", IPP_TAG_TEXT)) {
    if (const char* text = ippGetString(found, 0, nullptr)) message = text;
  }
  ippDelete(response);
  return message;
}

// Why `dest` would not take or print a job now; empty when it would.
std::string Problem(http_t* http, const cups_dest_t& dest) {
  const bool rejecting = Option(dest, "printer-is-accepting-jobs") == "false";
  const bool stopped = Option(dest, "printer-state") == "5";
  if (!rejecting && !stopped) return {};
  const std::string message = StateMessage(http, dest);
  const std::string because = message.empty() ? "" : " (" + message + ")";
  if (rejecting) return "the queue rejects jobs" + because;
  return "the queue is stopped" + because;
}

// A connection of its own to the server, not the one libcups keeps for the process.
Connection Connect() {
  return Connection(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                 kConnectTimeOutMs, nullptr));
}

std::string LastError(const char* doing) {
  const char* words = cupsLastErrorString();
  return std::string(doing) + ": " + (words != nullptr && *words ? words : "no reason given");
}

}  // namespace

std::vector<std::string> QueueNames() {
  cups_dest_t* dests = nullptr;
  const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
  const Dest owned(dests, DestsFree{count});
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) {
    if (dests[i].instance == nullptr) names.emplace_back(dests[i].name);
  }
  return names;
}

std::string QueueList() {
  std::string list;
  for (const std::string& name : QueueNames()) list += (list.empty() ? "" : ", ") + name;
  return list.empty() ? "none" : list;
}

std::optional<std::string> DefaultQueue() {
  const Dest dest(cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr), DestsFree{1});
  if (!dest) return std::nullopt;
  return std::string(dest->name);
}

QueueFacts LookUpQueue(const std::string& name) {
  QueueFacts facts;
  Dest dest(cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.c_str(), nullptr), DestsFree{1});
  if (!dest) return facts;
  facts.exists = true;
  // The user's or the queue's own default first (lpoptions, lpadmin -o media=...), then the
  // queue's default as its server reports it (a PPD's page size), then the printer's.
  facts.media = Option(*dest, "media");
  if (!facts.media.empty()) return facts;
  const DestInfo info(cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest.get()));
  if (!info) return facts;
  if (ipp_attribute_t* media =
          cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest.get(), info.get(), CUPS_MEDIA)) {
    if (const char* name = ippGetString(media, 0, nullptr)) {
      facts.media = name;
      return facts;
    }
  }
  cups_size_t size{};
  if (cupsGetDestMediaDefault(CUPS_HTTP_DEFAULT, dest.get(), info.get(), 0, &size)) {
    facts.media = size.media;
  }
  return facts;
}

std::string PrintPdf(const std::string& queue, const std::string& title, int fd,
                     const std::function<void(int job)>& created) {
  const Connection http = Connect();
  if (!http) return "cannot reach the print server " + std::string(cupsServer());
  const Dest dest(cupsGetNamedDest(http.get(), queue.c_str(), nullptr), DestsFree{1});
  if (!dest) return "the queue does not exist; printers here: " + QueueList();
  if (std::string problem = Problem(http.get(), *dest); !problem.empty()) return problem;
  const DestInfo info(cupsCopyDestInfo(http.get(), dest.get()));
  if (!info) return LastError("cannot ask the queue");
  int job = 0;
  if (cupsCreateDestJob(http.get(), dest.get(), info.get(), &job, title.c_str(), 0, nullptr) >
      IPP_STATUS_OK_EVENTS_COMPLETE) {
    return LastError("the queue refused the job");
  }
  created(job);
  if (cupsStartDestDocument(http.get(), dest.get(), info.get(), job, title.c_str(), CUPS_FORMAT_PDF,
                            0, nullptr, 1) != HTTP_STATUS_CONTINUE) {
    return LastError("the queue refused the document");
  }
  char buffer[kChunk];
  off_t at = 0;
  for (;;) {
    const ssize_t count = pread(fd, buffer, sizeof buffer, at);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    if (cupsWriteRequestData(http.get(), buffer, static_cast<std::size_t>(count)) !=
        HTTP_STATUS_CONTINUE) {
      return LastError("sending the document failed");
    }
    at += count;
  }
  if (cupsFinishDestDocument(http.get(), dest.get(), info.get()) > IPP_STATUS_OK_EVENTS_COMPLETE) {
    return LastError("the queue did not take the document");
  }
  return {};
}

bool CancelJob(const std::string& queue, int job) {
  const Connection http = Connect();
  if (!http) return false;
  return cupsCancelJob2(http.get(), queue.c_str(), job, 0) <= IPP_STATUS_OK_EVENTS_COMPLETE;
}

}  // namespace host
