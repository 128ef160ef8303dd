// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The font configuration, read on a thread of its own while Qt starts.
//
// The first text a window lays out makes Qt read the system's font configuration: the XML files
// under /etc/fonts and the cache of every installed font, about a quarter of all the work before
// a window's first paint. Nothing before that needs it, and Qt's own start (the connection to the
// display, its plugins) takes about as long, so the two can run side by side. The reading is
// fontconfig's own (FcInit), which keeps what it has read for the whole process; when Qt asks
// for it, it is there.
//
// Built without fontconfig (another platform), it does nothing.

#ifdef ZEPHRAN_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>

#include <system_error>
#include <thread>
#endif

namespace zephran::app {

class FontConfigAhead {
public:
#ifdef ZEPHRAN_HAVE_FONTCONFIG
    FontConfigAhead() {
        try {
            reader_ = std::thread([] { FcInit(); });
        } catch (const std::system_error&) {
            // No thread to be had (a limit of the system): Qt reads it itself, as it would.
        }
    }
    // Waits until the configuration has been read. Called before the first window is made:
    // should Qt ask for the fonts while the thread is still reading, fontconfig would start a
    // second reading of its own rather than wait for the first.
    void wait() {
        if (reader_.joinable())
            reader_.join();
    }
#else
    void wait() {}
#endif
    ~FontConfigAhead() { wait(); }
    FontConfigAhead(const FontConfigAhead&) = delete;
    FontConfigAhead& operator=(const FontConfigAhead&) = delete;

private:
#ifdef ZEPHRAN_HAVE_FONTCONFIG
    std::thread reader_;
#endif
};

} // namespace zephran::app
