#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "host/printer/printer_waiter.h"

namespace host {

// The print queues of the CUPS server this machine prints to (CUPS_SERVER, the client
// configuration, else the local cupsd). Every call gives up when the server has said nothing
// for `timeout_ms`, and speaks to the server from a child process, which can be killed: libcups
// goes on waiting for a server that accepts a connection and then says nothing. A call given a
// waiter waits through it, so that the user may give the question up there (Ctrl-C).
//
// libcups is loaded only when it is needed (host/printer/cups_library.h). A child that finds
// it not yet loaded loads it for itself, so that a single question (is a file's name a
// queue's?) leaves the program's own process without it; a queue route loads it here first,
// once for all its children. Without the library every look-up answers as if there were no
// server.

// Loads libcups into this process if it is not yet: empty when it is there, else why not.
std::string LoadPrintServerLibrary();

// The queues' names in the server's order, as "office, a4", or "none", for messages.
std::string QueueList(std::uint32_t timeout_ms);
// The same, the wait through `waiter`; nothing when the user gave it up there.
std::optional<std::string> QueueList(PrinterWaiter& waiter, std::uint32_t timeout_ms);

// A queue as it is at start-up: whether it takes jobs is asked at each job.
struct QueueFacts {
  // False when there is no server, or it did not answer: nothing is known of the queue.
  bool answered = false;
  bool exists = false;
  // The media it prints on unless told otherwise, by its PWG name (iso_a4_210x297mm); empty
  // when it does not say.
  std::string media;
  // The user gave the question up (Ctrl-C) before the server answered.
  bool given_up = false;
};
// What the server says of the queue `name`.
QueueFacts LookUpQueue(const std::string& name, PrinterWaiter& waiter, std::uint32_t timeout_ms);

// The default destination (lpoptions, LPDEST, PRINTER or the server's) and what is known of
// it, in one question whose wait goes through `waiter`: the user may give it up there.
struct DefaultQueueFacts {
  bool given_up = false;
  // Empty when there is no default queue, or no server.
  std::string queue;
  QueueFacts facts;
  // With no default queue: the queues there are, as QueueList gives them.
  std::string queue_list = "none";
};
DefaultQueueFacts LookUpDefaultQueue(PrinterWaiter& waiter, std::uint32_t timeout_ms);

// Prints the PDF that `fd` holds (read from its start) on `queue` as one job titled `title`.
// `created` is told the job's number as soon as the server has made it. Answers an empty
// string, or the server's reason the job could not be printed.
std::string PrintPdf(const std::string& queue, const std::string& title, int fd,
                     std::uint32_t timeout_ms, const std::function<void(int job)>& created);

// In a child process that speaks to the server: its standard files become /dev/null, so
// that nothing libcups says reaches the program's screen.
void QuietStandardFiles();

// Cancels a job that was made but not finished, the wait through `waiter`.
enum class Cancelled { kYes, kNo, kGivenUp };
Cancelled CancelJob(const std::string& queue, int job, PrinterWaiter& waiter,
                    std::uint32_t timeout_ms);

}  // namespace host
