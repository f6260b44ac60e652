#pragma once

// The real main window (TMainform, with the windows the program registers with it, AppWindows)
// against the simulated card: for tests in a binary that links the program's windows.
#include "MainTestSupport.h"
#include "ScriptedCardEngine.h"

#include "app/Ui_mainfrm.h"
#include "app/pages/AppWindows.h"
#include "controls/TImButton.h"
#include "controls/TImPanel.h"
#include "modemsim/card/SimulatedCard.h"
#include "ui_common/ScriptedDialogService.h"
#include "ui_common/TResStringManager.h"

#include <QString>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// When the main window is shown: before the engine's start is handled, as the program shows it;
// by StartReady once the card is ready; or not by the fixture.
enum class MainWindowShown { First, OnceReady, No };

struct MainWindowOpening {
    // The pages and windows registered with the main window.
    bool windows = true;
    MainWindowShown shown = MainWindowShown::OnceReady;
    // Runs on the card before the main window starts the engine.
    std::function<void(modemsim::SimulatedCard&)> prepareCard = {};
    // The Internet page dials with the main window's data port and pppd.
    bool dialUp = false;
};

// A test fixture: the texts installed, every box answered by a scripted dialog service, the
// window's card calls recorded over the real engine, and the main window opened on a scenario of
// the simulated card. It ends its windows before the card's engine, as the program does.
class MainWindowFixture : public testing::Test {
protected:
    using Shown = MainWindowShown;
    using Opening = MainWindowOpening;

    // The English pack.
    MainWindowFixture()
        : MainWindowFixture(TResStringManager(QStringLiteral(MODEMDESK_LANGUAGE_DIR)))
    {
    }
    explicit MainWindowFixture(StringTable texts)
        : MainWindowFixture(TResStringManager(std::move(texts)))
    {
    }
    explicit MainWindowFixture(TResStringManager texts)
        : m_texts(std::move(texts))
    {
        SetResStringManager(&m_texts);
    }
    ~MainWindowFixture() override
    {
        CloseAll();
        SetResStringManager(nullptr);
    }

    // The simulated card in scenario and the main window over it, the engine's start handled as
    // far as it goes without the card's time moving on.
    void OpenMainWindow(const std::string& scenario = "ready", const Opening& how = {})
    {
        m_sim = std::make_unique<SimulatedEngine>(scenario);
        if (how.prepareCard)
            how.prepareCard(m_sim->Card());
        m_mainform = std::make_unique<TMainform>(&m_calls);
        if (how.windows) {
            m_windows = how.dialUp ? std::make_unique<AppWindows>(m_mainform.get(), m_mainform->ContentPanel(),
                                                                  m_mainform->DataEnvironment())
                                   : std::make_unique<AppWindows>(m_mainform.get(), m_mainform->ContentPanel());
            m_mainform->SetWindows(m_windows.get());
        }
        if (how.shown == Shown::First)
            m_mainform->show();
        Drain();
    }

    // OpenMainWindow, then the card run until the device is ready, and the window shown.
    void StartReady(const std::string& scenario = "ready", const Opening& how = {})
    {
        OpenMainWindow(scenario, how);
        ASSERT_TRUE(RunToReady());
        if (how.shown == Shown::OnceReady)
            m_mainform->show();
        Drain();
    }

    bool RunToReady() { return ::RunToReady(*m_mainform, *m_sim); }

    // The card's time moves on by step, and what that brings settles, until pred holds.
    bool RunCardUntil(std::chrono::milliseconds step, const std::function<bool()>& pred)
    {
        return PumpUntil([&] {
            m_sim->Clock().advance(step);
            Drain();
            return pred();
        });
    }

    DeviceState State() const { return m_mainform->GetDeviceState(); }

    // Opens page as its navigation button does, and lets what that asks of the card settle.
    void ClickPage(TMainform::Page page)
    {
        m_mainform->PageButton(page)->click();
        Drain();
    }

    // The window of class Window that AppWindows made, or nullptr.
    template <typename Window> Window* FindWindow() const
    {
        return qobject_cast<Window*>(m_windows->Window(QString::fromLatin1(Window::staticMetaObject.className())));
    }

    // The texts of the boxes shown so far, from the one numbered from.
    std::vector<QString> ShownTexts(std::size_t from = 0) const
    {
        std::vector<QString> texts;
        for (std::size_t i = from; i < m_dialogs.Shown().size(); ++i)
            texts.push_back(m_dialogs.Shown()[i].text);
        return texts;
    }
    bool WasShown(const QString& text) const
    {
        for (const ShownDialog& shown : m_dialogs.Shown()) {
            if (shown.text == text)
                return true;
        }
        return false;
    }

    // The English pack in place of the fixture's texts, for the rest of the test.
    void UseEnglishTexts()
    {
        m_english.emplace(QStringLiteral(MODEMDESK_LANGUAGE_DIR));
        SetResStringManager(&*m_english);
    }

    // Ends the windows, then the main window; the card's engine goes on.
    void CloseMainWindow()
    {
        if (m_mainform && m_windows)
            m_mainform->SetWindows(nullptr);
        m_windows.reset();
        m_mainform.reset();
    }
    // Ends the main window, then the card's engine.
    void CloseAll()
    {
        CloseMainWindow();
        m_sim.reset();
        Drain();
    }

    TResStringManager m_texts;
    std::optional<TResStringManager> m_english;
    ScriptedDialogService m_dialogs;
    ScriptedCardEngine m_calls{RealCardEngine()};
    std::unique_ptr<SimulatedEngine> m_sim;
    std::unique_ptr<TMainform> m_mainform;
    std::unique_ptr<AppWindows> m_windows;
};
