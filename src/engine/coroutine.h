#pragma once
// The C++20 coroutine names under std, also on standard libraries that still keep
// them in std::experimental (the browser build's libc++). Include this instead of
// <coroutine>.

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
