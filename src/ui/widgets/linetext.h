// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QValidator>

namespace zephran::ui {

// Keeps a line box free of control characters (C0 and DEL), typed or pasted. A pasted text
// of several lines leaves its first line in the box: what follows its first line break (CR,
// LF, CR LF, or a Unicode line or paragraph separator) is dropped, and the text that stood
// after the cursor stays. Every other control character is dropped where it stands.
class LineText : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

} // namespace zephran::ui
