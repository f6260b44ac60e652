#include "engine/TBL_base.h"

#include "engine/TBL_ORVEng.h"
#include "engine/callrecords/TBL_Cr.h"
#include "engine/fieldsize/TBLSet.h"
#include "engine/file/TBL_File.h"
#include "engine/phonebook/PhonebookEngine.h"
#include "engine/phonebook/TBL_pb.h"
#include "engine/sms/TBL_sms.h"
#include "engine/stk/TBL_Stk.h"
#include "engine/ussd/TBL_Ussd.h"

std::atomic<TBL_base*> g_blBase = nullptr;

namespace {

// Members are destroyed in an order of their own, not the reverse of their creation, and
// each pointer is cleared only once its object is gone.
template <typename T>
void destroy(T*& member)
{
    delete member;
    member = nullptr;
}

} // namespace

TBL_base::TBL_base()
{
    try {
        m_set = new TBLSet;
        m_sms = new TBL_sms(*m_set, m_appWindow);
        m_pbEngine = MakeEnginePhonebook(*m_set).release();
        m_pb = new TBL_pb(*m_pbEngine);
        m_sms->SetPhonebook(m_pb);
        m_file = new TBL_File;
        m_stk = new TBL_Stk;
        m_cr = new TBL_Cr;
        m_ussd = new TBL_Ussd(m_appWindow);
        m_identification = new TBL_ORVEng;
    } catch (...) {
        destroyMembers();
        throw;
    }
}

TBL_base::~TBL_base()
{
    destroyMembers();
}

void TBL_base::destroyMembers()
{
    destroy(m_sms);
    destroy(m_pb);
    destroy(m_pbEngine);
    destroy(m_cr);
    destroy(m_set);
    destroy(m_file);
    destroy(m_stk);
    destroy(m_ussd);
    destroy(m_identification);
    m_appWindow = nullptr;
}
