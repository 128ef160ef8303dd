// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zephran {

// A number's text in a fixed buffer of its own: formed and cut without the heap. Every
// number form fits; appending beyond the capacity keeps the first CAPACITY characters.
class NumText {
public:
    static constexpr std::size_t CAPACITY = 64;
    // The longest decimal separator the buffer forms take (the string forms take any).
    static constexpr std::size_t MAXSEPARATOR = 32;

    const char* data() const { return buf_; }
    std::size_t size() const { return len_; }
    bool empty() const { return len_ == 0; }
    char back() const { return buf_[len_ - 1]; }
    std::string_view view() const { return {buf_, len_}; }
    operator std::string_view() const { return view(); }
    std::string str() const { return std::string(buf_, len_); }

    void clear() { len_ = 0; }
    void shrink(std::size_t n) {
        if (n < len_)
            len_ = static_cast<std::uint8_t>(n);
    }
    void push_back(char c) {
        if (len_ < CAPACITY)
            buf_[len_++] = c;
    }
    void append(const char* s, std::size_t n);
    void append(std::string_view s) { append(s.data(), s.size()); }
    void append(std::size_t count, char c);

    // For writers that fill the buffer directly: they may write all CAPACITY bytes, then
    // say how many are the text.
    char* buffer() { return buf_; }
    void setSize(std::size_t n) { len_ = static_cast<std::uint8_t>(n < CAPACITY ? n : CAPACITY); }

private:
    char buf_[CAPACITY];
    std::uint8_t len_ = 0;
};

// Number with a sign position: 15 significant digits for a double, 7 for a single; fixed
// notation for decimal exponents -4..P-1 (no 0 before the point: " .5"), otherwise
// d.dddE+dd; a blank in front of a value that is not negative. The point is always '.'.
void NUMSTR(double x, NumText& out);
void NUMSTR(float x, NumText& out);
std::string NUMSTR(double x);
std::string NUMSTR(float x);

// The same digits without the sign position, a 0 before the separator of a value below 1,
// and `decimalSeparator` (the user's regional one) in place of the point. The buffer forms
// take a separator of at most NumText::MAXSEPARATOR bytes.
void NUMPLAIN(double x, NumText& out, std::string_view decimalSeparator = ".");
void NUMPLAIN(float x, NumText& out, std::string_view decimalSeparator = ".");
std::string NUMPLAIN(double x, std::string_view decimalSeparator = ".");
std::string NUMPLAIN(float x, std::string_view decimalSeparator = ".");

// A number text cut to about n characters without changing its magnitude: like the plain cut
// to the first n characters, but no digit before the decimal point and no part of an exponent
// is ever removed; only fraction digits go (" 12300" stays whole, " 8.33E-06" cut to 5 is
// " 8E-06").
void cutKeepingMagnitude(NumText& s, int n); // in place
std::string cutKeepingMagnitude(std::string_view s, int n);

// cutKeepingMagnitude(NUMSTR(x), n) written straight at p, for the report's rows: no
// NumText, no search for the point and the exponent. It writes at most NUMSTRCUTROOM bytes
// from p (beyond the text's end too) and returns the end of the text. A large n (such as
// NumText::CAPACITY) gives NUMSTR(x) whole.
inline constexpr std::size_t NUMSTRCUTROOM = 48;
char* putNumstrCut(char* p, double x, int n);

// A typed text as one line of the report or a caption: every control character (C0 and
// DEL, line breaks included) left out. UTF-8 sequences hold no such byte and stay whole.
std::string withoutControls(std::string_view text);

} // namespace zephran
