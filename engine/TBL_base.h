#pragma once

#include "platform/WindowMessages.h"

#include <atomic>

class TBLSet;
class TBL_sms;
class TBL_pb;
class TBL_Cr;
class TBL_File;
class TBL_Stk;
class TBL_Ussd;
class TBL_ORVEng;
class PhonebookEngine;

// The root of the business-logic layer: owns one object per engine domain from engine
// start-up to shutdown, and the window that receives the engine's events.
class TBL_base {
public:
    TBL_base();
    ~TBL_base();
    TBL_base(const TBL_base&) = delete;
    TBL_base& operator=(const TBL_base&) = delete;

    // Read on engine threads when a callback posts its message.
    std::atomic<HWND> m_appWindow = nullptr;
    TBLSet* m_set = nullptr;
    TBL_sms* m_sms = nullptr;
    TBL_pb* m_pb = nullptr;
    TBL_Cr* m_cr = nullptr;
    TBL_File* m_file = nullptr;
    TBL_Stk* m_stk = nullptr;
    TBL_Ussd* m_ussd = nullptr;
    TBL_ORVEng* m_identification = nullptr;

private:
    void destroyMembers();

    // The engine calls the phonebook store makes; lives as long as the store.
    PhonebookEngine* m_pbEngine = nullptr;
};

// The one TBL_base while the engine runs; null before start-up and after shutdown.
extern std::atomic<TBL_base*> g_blBase;
