#pragma once

namespace picture {

// How graphics modes are shown in the terminal (KELVORAN_GRAPHICS).
enum class GraphicsProtocol { kAuto, kSixel, kKitty, kIterm, kSymbols };

}  // namespace picture
