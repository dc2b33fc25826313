/*
 * Carries the emulated machine's screen and bell out to the browser page, and the page's typing
 * back into the machine's keyboard buffer. WaitForKey and Delay draw before they wait, while
 * PollKeys only moves typing. Between calls it keeps the bell count and the decoder with its
 * made-up clock.
 */
#include "host/web/web_host.h"

#include "pc/cp437.h"

namespace host {

void WebHost::Show(const pc::Machine& machine) {
  // bells_rung_ counts the bells already passed on, so only those rung since the last Show sound.
  for (; bells_rung_ < machine.text.bells_rung(); ++bells_rung_) page_.RingBell();
  if (machine.framebuffer.active) {
    page_.Show(DrawGraphicsScreen(machine.framebuffer), nullptr, CursorBox{});
    return;
  }
  const ScreenImage shown = DrawTextScreen(machine.text, BlinkPhase::kShown);
  if (!HasBlinkingCharacters(machine.text)) {
    page_.Show(shown, nullptr, TextCursor(machine.text));
    return;
  }
  const ScreenImage hidden = DrawTextScreen(machine.text, BlinkPhase::kHidden);
  page_.Show(shown, &hidden, TextCursor(machine.text));
}

bool WebHost::TakeTyped(pc::Machine& machine) {
  bool any = false;
  while (const auto typed = page_.TakeTyped()) {
    any = true;
    typing_time_ms_ += KeyDecoder::kEscapeTimeoutMs + 1;
    auto keys = decoder_.Feed(*typed, typing_time_ms_);
    // Expiring right after the feed releases an Escape still held as the possible start of a
    // sequence; appending the result keeps the keys in typing order.
    const auto expired = decoder_.Expire(typing_time_ms_ + KeyDecoder::kEscapeTimeoutMs);
    keys.insert(keys.end(), expired.begin(), expired.end());
    for (const DecodedKey& key : keys) {
      if (key.kind == DecodedKey::Kind::kCtrlBreak) {
        machine.keyboard.PressCtrlBreak();
      } else {
        machine.keyboard.Push(key.key);
      }
    }
  }
  return any;
}

void WebHost::WaitForKey(pc::Machine& machine) {
  Show(machine);
  // The buffer is tested, not TakeTyped's answer, since typing may put no key in it.
  while (machine.keyboard.empty()) {
    if (!TakeTyped(machine)) page_.WaitForTyping();
  }
}

void WebHost::PollKeys(pc::Machine& machine) { TakeTyped(machine); }

void WebHost::Delay(pc::Machine& machine, std::uint32_t delay_ms) {
  Show(machine);
  page_.Sleep(delay_ms);
}

std::string WebHost::HostFileName(const std::string& pc_name) const {
  return pc::Cp437ToUtf8(pc_name);
}

}  // namespace host
