#pragma once

namespace Tavo {

// The two kinds of data service: the plain store and the encrypted one.
enum class DataType { Normal = 0, Secure = 1 };

}  // namespace Tavo
