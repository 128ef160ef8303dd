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
