#include "frmsource.h"

// Placeholder body; the real window replaces it.
namespace zephran::ui {
FRMSOURCE::FRMSOURCE(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle("ZEPHRAN");
    state_.INPUTOK = TRUEFLAG;
}
FRMSOURCE::~FRMSOURCE() = default;
std::string FRMSOURCE::boxText(Box) const { return {}; }
void FRMSOURCE::setBoxText(Box, const std::string&) {}
void FRMSOURCE::focusBox(Box) {}
void FRMSOURCE::messageBox(const std::string&, const std::string&, MsgIcon) {}
void FRMSOURCE::setWindowCaption(const std::string&) {}
void FRMSOURCE::setLabel10Caption(const std::string&) {}
void FRMSOURCE::setDisplayCaption(Display, const std::string&) {}
float FRMSOURCE::barMax() const { return 100; }
float FRMSOURCE::barMin() const { return 0; }
void FRMSOURCE::setBarMax(float) {}
void FRMSOURCE::setBarMin(float) {}
void FRMSOURCE::setBarValue(float) {}
void FRMSOURCE::redrawNow() {}
std::string FRMSOURCE::decimalSeparator() const { return "."; }
} // namespace zephran::ui
