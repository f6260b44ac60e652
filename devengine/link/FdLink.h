#pragma once

#include "devengine/link/Link.h"

#include <mutex>
#include <string>
#include <thread>

namespace devengine {

// Owns a file descriptor of a terminal and the thread that reads it: hands what arrives to the
// data handler and reports the far end gone (EIO, hang-up, end of file) to the closed handler.
// Subclasses say how the descriptor is opened.
class FdLink : public Link {
public:
    ~FdLink() override;

    bool open() override;
    void close() override;
    bool isOpen() const override;
    bool write(const std::string& data) override;
    void setDataHandler(DataHandler handler) override;
    void setClosedHandler(ClosedHandler handler) override;

protected:
    // Returns an open, configured descriptor, or -1.
    virtual int openDescriptor() = 0;
    // Called after the descriptor was closed.
    virtual void afterClose() {}

private:
    void readLoop();
    void reportClosed();

    mutable std::mutex m_mutex;
    int m_fd = -1;
    int m_wakeRead = -1;
    int m_wakeWrite = -1;
    std::thread m_reader;

    std::mutex m_handlerMutex;  // held while a handler runs, so a replaced one is never running
    DataHandler m_onData;
    ClosedHandler m_onClosed;
    bool m_closedReported = false;
};

} // namespace devengine
