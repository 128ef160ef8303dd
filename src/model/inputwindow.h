// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace zephran {

// The main window's text boxes, by their control names.
enum class Box {
    Text1 = 1, // k
    Text2,     // hole diameter, in
    Text3,     // volume, m3
    Text4,     // pressure, kgf/cm2 g
    Text5,     // molecular weight
    Text6,     // temperature, degC
    Text7,     // weight of gas left, kg
    Text8,     // elapsed time, min
    Text9,     // pressure after the elapsed time
    Text10,    // average leak rate
    Text11,    // temperature after the elapsed time
    Text12,    // initial weight of gas
    Text13,    // time for complete depressurisation, min
};

inline constexpr int BOXCOUNT = 13;

// The control name of each box, in the order of Box: the one place the names are spelled.
struct BoxName {
    Box box;
    const char* name;
};
inline constexpr BoxName BOXNAMES[BOXCOUNT] = {
    {Box::Text1, "Text1"},   {Box::Text2, "Text2"},   {Box::Text3, "Text3"},
    {Box::Text4, "Text4"},   {Box::Text5, "Text5"},   {Box::Text6, "Text6"},
    {Box::Text7, "Text7"},   {Box::Text8, "Text8"},   {Box::Text9, "Text9"},
    {Box::Text10, "Text10"}, {Box::Text11, "Text11"}, {Box::Text12, "Text12"},
    {Box::Text13, "Text13"},
};

constexpr const char* boxName(Box box) { return BOXNAMES[static_cast<int>(box) - 1].name; }

namespace detail {
constexpr bool boxNamesInOrder() {
    for (int i = 0; i < BOXCOUNT; ++i)
        if (static_cast<int>(BOXNAMES[i].box) != i + 1)
            return false;
    return true;
}
} // namespace detail
static_assert(detail::boxNamesInOrder(), "BOXNAMES follows the order of Box");

enum class MsgIcon { None, Exclamation };

// What reading the inputs needs from the main window. Texts are UTF-8.
class InputWindow {
public:
    virtual ~InputWindow() = default;
    virtual std::string boxText(Box box) const = 0;
    virtual void setBoxText(Box box, const std::string& text) = 0;
    virtual void focusBox(Box box) = 0;
    // A modal box with one OK button; returns when the user has closed it.
    virtual void messageBox(const std::string& text, const std::string& title, MsgIcon icon) = 0;
    // The decimal separator of the user's regional number settings.
    virtual std::string decimalSeparator() const { return "."; }
};

inline constexpr const char* APPTITLE = "ZEPHRAN";

} // namespace zephran
