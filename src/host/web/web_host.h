#pragma once

#include <cstdint>
#include <string>

#include "host/key_decoder.h"
#include "host/web/browser_page.h"
#include "pc/host.h"
#include "pc/machine.h"

namespace host {

// The host of the program in a web page: the screen drawn on the page's canvas at every wait,
// the keys typed on the page decoded as a terminal's, and the waits on the browser's clock.
// Each key or paste arrives whole, so an Escape on its own is the Escape key at once.
class WebHost final : public pc::Host {
 public:
  explicit WebHost(BrowserPage& page) : page_(page) {}

  void WaitForKey(pc::Machine& machine) override;
  void PollKeys(pc::Machine& machine) override;
  void Delay(pc::Machine& machine, std::uint32_t delay_ms) override;
  // The page's files have the names they had on the user's machine, in UTF-8.
  std::string HostFileName(const std::string& pc_name) const override;

  // Draws the machine's screen on the page: text or graphics, whichever the monitor shows.
  void Show(const pc::Machine& machine);

 private:
  // Moves what the page has had typed into the keyboard buffer; true when it had anything.
  bool TakeTyped(pc::Machine& machine);

  BrowserPage& page_;
  KeyDecoder decoder_;
  // The decoder's clock: each key or paste is a moment of its own, far enough from the next
  // that no sequence runs across two.
  std::uint64_t typing_time_ms_ = 0;
  std::uint32_t bells_rung_ = 0;
};

}  // namespace host
