// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What became of a command, a file written or an export: done, refused before anything was
// done (an input or a request a check turned down), failed while being done (the system's
// reason), or stopped by the user. Every command, file writer and export says it this way.

#include <string>
#include <utility>

namespace zephran {

class Outcome {
public:
    enum class Kind { Done, Refused, Failed, Cancelled };

    Outcome() = default; // done
    static Outcome done() { return {}; }
    static Outcome refused(std::string reason) { return {Kind::Refused, std::move(reason)}; }
    static Outcome failed(std::string reason) { return {Kind::Failed, std::move(reason)}; }
    static Outcome cancelled() { return {Kind::Cancelled, {}}; }

    Kind kind() const { return kind_; }
    bool ok() const { return kind_ == Kind::Done; }
    explicit operator bool() const { return ok(); }
    // Why it was not done: the message shown or the system's reason; empty when done.
    const std::string& reason() const { return reason_; }

private:
    Outcome(Kind kind, std::string reason) : kind_(kind), reason_(std::move(reason)) {}
    Kind kind_ = Kind::Done;
    std::string reason_;
};

} // namespace zephran
