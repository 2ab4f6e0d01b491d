#pragma once
// A format routine of our own for texts that come from outside (skin files).
// Placeholders: "%" [index ":"] ["-"] [width] ["." precision] type, with the
// types d, u, x (integers), e, f, g, n (numbers), s (text) and "%%". Parsed
// here; nothing reaches a printf-family function.
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace base {

class FormatArg {
 public:
  FormatArg(int v) : v_((long long)v) {}
  FormatArg(unsigned v) : v_((long long)v) {}
  FormatArg(long v) : v_((long long)v) {}
  FormatArg(unsigned long v) : v_((long long)v) {}
  FormatArg(long long v) : v_(v) {}
  FormatArg(unsigned long long v) : v_((long long)v) {}
  FormatArg(double v) : v_(v) {}
  FormatArg(const wchar_t* v) : v_(std::wstring(v ? v : L"")) {}
  FormatArg(std::wstring_view v) : v_(std::wstring(v)) {}
  FormatArg(const std::wstring& v) : v_(v) {}

  const std::variant<long long, double, std::wstring>& value() const { return v_; }

 private:
  std::variant<long long, double, std::wstring> v_;
};

// Empty when the format text does not fit the arguments.
std::optional<std::wstring> TryFormat(std::wstring_view fmt, std::initializer_list<FormatArg> args);

}  // namespace base
