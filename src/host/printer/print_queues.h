#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace host {

// The print queues of the CUPS server this machine prints to (CUPS_SERVER, the client
// configuration, else the local cupsd). Every call gives up when the server has said nothing
// for `timeout_ms`; those made while printing run in a child process, so that Ctrl-C can
// stop them too.

// The queues' names, in the server's order; none when there is no server.
std::vector<std::string> QueueNames(std::uint32_t timeout_ms);
// "office, a4" or "none", for messages.
std::string QueueList(std::uint32_t timeout_ms);
// The default destination (lpoptions, LPDEST, PRINTER or the server's), if there is one.
std::optional<std::string> DefaultQueue(std::uint32_t timeout_ms);

// A queue as it is at start-up: whether it takes jobs is asked at each job.
struct QueueFacts {
  // False when there is no server, or it did not answer: nothing is known of the queue.
  bool answered = false;
  bool exists = false;
  // The media it prints on unless told otherwise, by its PWG name (iso_a4_210x297mm); empty
  // when it does not say.
  std::string media;
};
QueueFacts LookUpQueue(const std::string& name, std::uint32_t timeout_ms);

// Prints the PDF that `fd` holds (read from its start) on `queue` as one job titled `title`.
// `created` is told the job's number as soon as the server has made it. Answers an empty
// string, or the server's reason the job could not be printed.
std::string PrintPdf(const std::string& queue, const std::string& title, int fd,
                     std::uint32_t timeout_ms, const std::function<void(int job)>& created);

// In a child process that speaks to the server: its standard files become /dev/null, so
// that nothing libcups says reaches the program's screen.
void QuietStandardFiles();

// Cancels a job that was made but not finished; false when the server refused.
bool CancelJob(const std::string& queue, int job, std::uint32_t timeout_ms);

}  // namespace host
