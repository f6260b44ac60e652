#pragma once

#include "platform/SingleInstance.h"

#include <QString>

#include <memory>
#include <string>

class AppWindows;
class FaceManager;
class TMainform;
class TStartForm;

namespace modemsim {
class InProcessCard;
}

// Owns one run of the program: the single-instance lock, the simulated card when it is the
// device, the skin manager while the windows are created, the splash, the main window and the
// windows created after it. Run creates them in order, runs the message loop and ends in order.
class AppStartup {
public:
    static constexpr const char* kMutexName =
        "SHCS723P3,0x21,0xgg,0x0y,0x22,0xkt,0x3c,0x5t,0x8d,0x9b,0x1d,0x66";

    explicit AppStartup(const std::string& mutexName = kMutexName);
    ~AppStartup();
    AppStartup(const AppStartup&) = delete;
    AppStartup& operator=(const AppStartup&) = delete;

    // The whole program: the exit code (0 also when another copy runs).
    int Run();

    // When another copy holds the lock: shows alreadyRunning with caption title in a box without
    // owner and answers true (the program then ends with exit code 0). When the lock file cannot
    // be used, says so with the file and the reason and answers true (exit code 1).
    static bool RefuseSecondInstance(platform::SingleInstanceLock& lock, const QString& title,
                                     const QString& alreadyRunning);

    // Without a usable language pack: says what is wrong in a plain box (the only text of the
    // program that is not in a pack) and answers true (the program then ends with exit code 1).
    static bool RefuseWithoutTexts();

    // Chooses the device and, for the simulated card, installs it in process; before the engine starts.
    void SelectDevice();
    // Creates the skin manager, the splash (when skin set 2 loads), the main window and every
    // other window in order, then releases the skin manager. Without a splash the main window
    // is shown first. imageRoot: where the skin sets are (the application's by default).
    void CreateWindows(const QString& imageRoot = {});

    TMainform* Mainform() const { return m_mainform.get(); }
    AppWindows* Windows() const { return m_windows.get(); }

private:
    platform::SingleInstanceLock m_lock;
    std::unique_ptr<modemsim::InProcessCard> m_simCard;
    std::unique_ptr<TMainform> m_mainform;
    std::unique_ptr<AppWindows> m_windows;
};
