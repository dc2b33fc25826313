#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace host {

// The keys that type `name` at a prompt of at most `capacity` characters, Enter included, as
// a terminal sends them: the name's own UTF-8 bytes and CR. nullopt, with the reason in
// `error`, when typing would not give the same name back: bytes that are not UTF-8, control
// characters (the line editor takes them as commands), a character the PC lacks, or more
// characters than the prompt takes.
std::optional<std::string> KeysTypingName(std::string_view name, std::size_t capacity,
                                          std::string& error);

}  // namespace host
