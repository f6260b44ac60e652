#ifndef MODEMDESK_DEVCTL_H
#define MODEMDESK_DEVCTL_H

/*
 * The device engine's C interface: every modem operation of the program goes through these
 * MEC_ calls. Each call returns a status whose low 16 bits are 0 on success. Out-values come back
 * in caller-owned buffers that the engine zeroes first, bounds by the documented width and
 * terminates. Records are little-endian and packed; their sizes are part of the interface.
 *
 * Threads: the engine runs its own threads. Callbacks and engine-posted messages come from an
 * engine event thread, never from the thread that reads the port, so a callback may call MEC_
 * functions again.
 */

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Status results ------------------------------------------------------------------------ */

enum {
    MEC_OK = 0,
    MEC_ERR_NOTHING_STORED = 13,     /* list walk ended / storage empty */
    MEC_ERR_WRONG_CODE = 7305,       /* PIN, PUK or password wrong */
    MEC_ERR_PUK_REQUIRED = 7306,     /* the PIN is blocked, the SIM asks for its PUK */
    MEC_ERR_NO_SIM = 7307,           /* no usable SIM: absent, failed, or locked to another net */
    MEC_ERR_SIM_BUSY = 7309,         /* the SIM is still initialising; ask again later */
    MEC_MIC_MUTED = 7312,            /* MEC_GetMicMuteState: muted */
    MEC_MIC_UNMUTED = 7313,          /* MEC_GetMicMuteState: not muted */

    MEC_ERR_NOT_SUPPORTED = 7400,    /* this engine build does not offer the call yet */
    MEC_ERR_TIMEOUT = 7401,          /* the modem did not answer within the command's time */
    MEC_ERR_NO_CARD = 7402,          /* no modem attached, or the port vanished */
    MEC_ERR_BAD_ARGUMENT = 7403,     /* null pointer, value out of range, unsafe text */
    MEC_ERR_MODEM_ERROR = 7404,      /* ERROR, or a +CME/+CMS error without a code of its own */
    MEC_ERR_BAD_RESPONSE = 7405,     /* the modem's answer could not be read */
    MEC_ERR_NOT_STARTED = 7406,      /* MEC_Startup has not run (or MEC_Shutdown has) */
    MEC_ERR_ALREADY_STARTED = 7407,  /* MEC_Startup while the engine runs */
    MEC_ERR_DATABASE = 7408,         /* db.dat cannot be opened, or a backup/restore was refused */
    MEC_ERR_NO_CARRIER = 7409,       /* final result NO CARRIER */
    MEC_ERR_LINE_BUSY = 7410,        /* final result BUSY */
    MEC_ERR_NO_ANSWER = 7411         /* final result NO ANSWER */
};

/* ---- Messages the engine posts to the window named with MEC_RegisterAppHandle ------------ */

#define MEC_WM_USER 1024u
#define WM_ENGINE_SIM_STATUS (MEC_WM_USER + 2002u)       /* wParam 2: SIM initialisation done */
#define WM_ENGINE_CALL_RELEASED (MEC_WM_USER + 2004u)
#define WM_ENGINE_CALL_CONNECTED (MEC_WM_USER + 2005u)
#define WM_ENGINE_CALL_IDLE (MEC_WM_USER + 2006u)
#define WM_ENGINE_CALL_MISSED (MEC_WM_USER + 2007u)
#define WM_ENGINE_DIAL_RESULT (MEC_WM_USER + 2008u)      /* wParam 0 unconnected, 1 connected */
#define WM_ENGINE_OFFLINE (MEC_WM_USER + 2010u)          /* wParam 0: radio went offline */
#define WM_ENGINE_USSD_DATA (MEC_WM_USER + 2101u)        /* sent; lParam: MEC_UssdReply* */
#define WM_ENGINE_STK_MAIN_MENU (MEC_WM_USER + 2201u)    /* lParam: MEC_StkRecord* */
#define WM_ENGINE_STK_SUB_MENU (MEC_WM_USER + 2202u)
#define WM_ENGINE_STK_DISPLAY_TEXT (MEC_WM_USER + 2203u)
#define WM_ENGINE_STK_MAIN_MENU2 (MEC_WM_USER + 2204u)
#define WM_ENGINE_STK_SMS_STATE (MEC_WM_USER + 2205u)
#define WM_ENGINE_STK_INPUT_TEXT (MEC_WM_USER + 2206u)
#define WM_ENGINE_STK_OTHER (MEC_WM_USER + 2207u)

/* How the engine delivers those messages without a windowing library: the program installs a
 * post function (queue and return) and a send function (deliver and wait for the handler's
 * answer) before MEC_Startup. A window is an opaque pointer to the engine. */
typedef int (*MEC_PostMessageFn)(void* window, unsigned msg, uintptr_t wParam, intptr_t lParam);
typedef intptr_t (*MEC_SendMessageFn)(void* window, unsigned msg, uintptr_t wParam,
                                      intptr_t lParam);

/* ---- Records ---------------------------------------------------------------------------- */

#pragma pack(push, 1)

/* MEC_GetNetworkPara: system type text and service domain (0 CS, 1 PS, 2 both, else none). */
typedef struct MEC_NetworkPara {
    char systemType[68];   /* "No Service", "Limited Service", or the system's name */
    uint8_t serviceDomain;
    uint8_t reserved[3];
} MEC_NetworkPara;

/* MEC_GetZdonPara: operator, registration text and roaming text. */
typedef struct MEC_ZdonPara {
    char operatorName[68];     /* name or "Not Found" */
    char registration[276];    /* empty when not registered */
    char roaming[36];          /* "ROAM_ON", "ROAM_OFF" or empty */
} MEC_ZdonPara;

/* The registration notice handed to the MEC_SetCallBackZdonNotify callback. */
typedef struct MEC_RegistrationNotice {
    char operatorName[68];     /* name or "Not Found" */
    char registration[72];
    char serviceDomain[36];    /* "CS_ONLY", "PS_ONLY", "CS_PS" or empty */
    char roaming[36];          /* "ROAM_ON", "ROAM_OFF" or empty */
} MEC_RegistrationNotice;

/* MEC_GetCspower: the supply level at offset 0. */
typedef struct MEC_SupplyLevel {
    int32_t level;
    int32_t reserved;
} MEC_SupplyLevel;

/* MEC_GetFieldSizes: per storage, the capacities in bits and the encodings each field accepts
 * (mask bit 0 7-bit alphabet, bit 1 8-bit, bit 2 UCS-2). The caller sets size and storageId. */
typedef struct MEC_EngineFieldSizes {
    uint32_t size;                 /* 0x000: 762, set by the caller */
    uint16_t numberBits;           /* 0x004 */
    uint8_t numberMask;            /* 0x006 */
    uint8_t reserved07;
    char numberCharacters[32];     /* 0x008: characters allowed in phone numbers */
    uint16_t nameBits;             /* 0x028 */
    uint8_t nameMask;              /* 0x02A */
    uint8_t reserved2B;
    uint16_t emailBits;            /* 0x02C */
    uint8_t emailMask;             /* 0x02E */
    uint8_t reserved2F[5];
    uint8_t textAMask;             /* 0x034 */
    uint8_t reserved35;
    uint16_t textABits;            /* 0x036 */
    uint8_t textBMask;             /* 0x038 */
    uint8_t reserved39;
    uint16_t textBBits;            /* 0x03A */
    uint8_t noteMask;              /* 0x03C */
    uint8_t reserved3D;
    uint16_t webBits;              /* 0x03E */
    uint8_t webMask;               /* 0x040 */
    uint8_t reserved41;
    uint16_t noteBits;             /* 0x042 */
    uint8_t reserved44[2];
    uint32_t spareCapacity;        /* 0x046: not read by the program */
    uint32_t contactCapacity;      /* 0x04A */
    uint16_t numbersPerContact;    /* 0x04E: 0 to 5 */
    uint8_t reserved50[0x2D0 - 0x50];
    uint32_t messageCapacity;      /* 0x2D0: messages the storage holds */
    uint16_t messageBits;          /* 0x2D4: one message */
    uint8_t reserved2D6[2];
    uint8_t messageMask;           /* 0x2D8 */
    uint8_t reserved2D9;
    uint32_t spareBits;            /* 0x2DA: not read by the program */
    uint8_t spareMask;             /* 0x2DE */
    uint8_t reserved2DF[760 - 0x2DF];
    uint8_t storageId;             /* 760 (0x2F8): set by the caller; 0 SIM, 1 modem, 2 PC */
    uint8_t reserved2F9;
} MEC_EngineFieldSizes;

/* One entry of MEC_GetOperaterList. */
typedef struct MEC_OperatorEntry {
    int32_t state;             /* 0 unknown, 1 available, 2 current, 3 forbidden */
    char longName[68];
    char shortName[20];
    char numericId[12];
    char accessTechnology[24]; /* "2G", "3G", or empty */
} MEC_OperatorEntry;

#define MEC_OPERATOR_LIST_MAX 100

/* MEC_SetOperator: the +COPS write values. */
typedef struct MEC_SelectOperatorRecord {
    uint32_t mode;                 /* 1 manual */
    uint32_t format;               /* 2 numeric */
    char operatorId[64];           /* numeric operator id */
    uint32_t accessTechnology;     /* 0 2G, 2 3G */
} MEC_SelectOperatorRecord;

/* MEC_SetSmsConfig, passed by value. */
typedef struct MEC_SmsConfigRecord {
    char centre[34];
    char validity;                 /* '0'..'3' */
    uint8_t statusReport;          /* 1 delivery reports requested */
    char saveLocation;             /* '0' SIM, '1' modem */
} MEC_SmsConfigRecord;

#define MEC_SMS_CENTRE_SIZE 34

/* MEC_GetEmergencyCall: 16 NUL-terminated numbers. */
#define MEC_EMERGENCY_ENTRIES 16
#define MEC_EMERGENCY_ENTRY_SIZE 36
typedef struct MEC_EmergencyList {
    char number[MEC_EMERGENCY_ENTRIES][MEC_EMERGENCY_ENTRY_SIZE];
} MEC_EmergencyList;

/* Message exchanged with the message calls. The caller zero-fills it and sets size. */
typedef struct MEC_EngineSmsRecord {
    uint32_t size;                 /* 500 */
    uint16_t index;
    uint32_t isLongMessage;
    uint16_t reference;
    uint8_t totalParts;
    uint8_t partNumber;
    char recipient[40];
    char sender[40];
    char addressText[40];
    uint8_t coding;                /* MEC_SMS_CODING_*: 1 7-bit codes, 4 8-bit text */
    uint8_t reserved135;
    uint16_t storedTime[9];        /* year, month, day, hour, minute, second, 0, 0, 0 */
    uint16_t receivedTime[9];
    uint8_t text[320];
    uint8_t length;
    uint8_t stat;
    uint8_t storage;               /* 0 SIM, 1 modem, 2 PC */
    uint8_t reserved495[5];
} MEC_EngineSmsRecord;

/* EngineSmsRecord.coding. A message the engine cannot read stays on the card and is listed
 * with MEC_SMS_CODING_UNREADABLE, its stat and index, and an empty text. */
#define MEC_SMS_CODING_UNREADABLE 0
#define MEC_SMS_CODING_GSM7 1
#define MEC_SMS_CODING_TEXT 4

/* Contact exchanged with the contact calls. */
typedef struct MEC_ContactNumber {
    char number[50];
    uint8_t extra[128];
} MEC_ContactNumber;

typedef struct MEC_ContactRecord {
    uint32_t reserved0;
    uint32_t index;
    uint32_t groupId;
    char name[128];
    char textA[128];
    char textB[128];
    char email[130];
    char note[128];
    char web[128];
    uint8_t reserved782[650];
    uint8_t reserved1432[650];
    uint16_t reserved2082;
    uint8_t reserved2084[128];
    MEC_ContactNumber numbers[5];  /* mobile, home, phone 1, phone 2, phone 3 */
    uint8_t storage;
    uint8_t reserved3103;
} MEC_ContactRecord;

typedef struct MEC_GroupRecord {
    uint32_t size;                 /* 42 */
    uint32_t groupId;
    char name[33];
    uint8_t storage;
} MEC_GroupRecord;

/* Call entry (call records and connection log). */
typedef struct MEC_CallEntryRecord {
    uint32_t reserved0;
    int32_t entryIndex;
    char number[44];
    int32_t duration;
    uint8_t reserved56[16];
    uint8_t listType;              /* 1 missed, 2 received, 3 dialled, 4 connection log */
    uint8_t reserved73;
    uint16_t year, month, day, hour, minute, second;
    uint8_t reserved86[6];
    uint8_t location;
    uint8_t reserved93[33];
} MEC_CallEntryRecord;

/* MEC_SendCLCCCmd fills this list. */
typedef struct MEC_CallListEntry {
    int32_t callIndex;
    int32_t direction;             /* 0 outgoing, 1 incoming */
    int32_t status;                /* 0 active, 1 held, 2 dialling, 3 alerting, 4 incoming, 5 waiting */
    int32_t mode;                  /* 0 voice */
    int32_t multiparty;
    char number[44];
} MEC_CallListEntry;

#define MEC_CALL_LIST_MAX 20
typedef struct MEC_CallList {
    int32_t count;
    MEC_CallListEntry entries[MEC_CALL_LIST_MAX];
} MEC_CallList;

/* WM_ENGINE_USSD_DATA payload. */
typedef struct MEC_UssdReply {
    int32_t resultCode;            /* the <m> of +CUSD */
    char text[1024];               /* UCS2 text as upper-case hex, four digits a character */
    int32_t dataCodingScheme;
} MEC_UssdReply;

/* SIM toolkit event payload. */
#define MEC_STK_ITEMS_MAX 20
typedef struct MEC_StkRecord {
    int32_t itemCount;
    char itemText[MEC_STK_ITEMS_MAX][48];
    int32_t itemId[MEC_STK_ITEMS_MAX];
    char title[48];
    int32_t displayMode;           /* 1 notice, 2 confirmation */
    char displayText[512];
    char prompt[512];
    int32_t minInputLength;
    int32_t maxInputLength;
    int32_t inputMode;             /* 0 7-bit text, 1 yes/no, 2 digits, 3 UCS2 text, 4 UCS2 digits */
} MEC_StkRecord;

#pragma pack(pop)

/* ---- Callbacks -------------------------------------------------------------------------- */

typedef void (*MEC_MeStateChangedFn)(uint8_t state);                 /* 1 present, 2 gone */
typedef void (*MEC_ZdonNotifyFn)(const MEC_RegistrationNotice* notice);
typedef void (*MEC_ZpasNotifyFn)(const char* systemType);
typedef void (*MEC_CallComingFn)(const char* number);
typedef void (*MEC_SmsArriveNewFn)(uint8_t storage, uint32_t index);
typedef void (*MEC_SmsSendReportFn)(uint8_t status, const char* number, const char* time);
typedef void (*MEC_SmsArriveClass0Fn)(const char* sender, const char* text);

int MEC_SetCallBackMeStateChanged(MEC_MeStateChangedFn fn, int reserved);
int MEC_SetCallBackZdonNotify(MEC_ZdonNotifyFn fn, int reserved);
int MEC_SetCallBackZpasNotify(MEC_ZpasNotifyFn fn, int reserved);
int MEC_SetCallBackCallCallComing(MEC_CallComingFn fn, int reserved);
int MEC_SetCallBackSmsArriveNew(MEC_SmsArriveNewFn fn, int reserved);
int MEC_SetCallBackSmsSendReportArrive(MEC_SmsSendReportFn fn, int reserved);
int MEC_SetCallBackSmsArriveClass0(MEC_SmsArriveClass0Fn fn, int reserved);

/* ---- Linux additions ---------------------------------------------------------------------- */

/* Installs the message delivery functions; call before MEC_Startup. */
int MEC_SetMessageSink(MEC_PostMessageFn post, MEC_SendMessageFn send);

/* Chooses the modem before MEC_Startup: "sim" or "sim:<scenario>" (the simulated card),
 * an AT port path such as "/dev/ttyUSB2", or "auto" (look for a USB modem's AT port). */
int MEC_SetDevice(const char* spec);

/* Why the modem's port could not be opened on the last try. */
typedef struct MEC_PortProblem {
    uint8_t problem;           /* 0 none, 1 busy (another program holds it), 2 no permission */
    char port[256];            /* the port's path */
    char holder[64];           /* the program holding a busy port, when it can be seen */
} MEC_PortProblem;

/* Fills problem with the last failed open of the engine's port (all zero when the port opened
 * or there was none to open). */
int MEC_GetPortProblem(MEC_PortProblem* problem);

/* Names the database file the next MEC_Startup opens; an empty text (the default) means db.dat
 * in the working directory. */
int MEC_SetDatabasePath(const char* path);

/* ---- Start and end ------------------------------------------------------------------------ */

int MEC_Startup(uint8_t mode, uint16_t timeoutScale, uint16_t reserved);
int MEC_RegisterAppHandle(void* window, int unregister);
int MEC_Shutdown(void);

/* ---- Card control ------------------------------------------------------------------------- */

int MEC_Echo(void);
int MEC_ClearEcho(void);
int MEC_NetcardStart(void);
int MEC_NetcardStop(void);
int MEC_GetOperationMode(uint8_t* mode);     /* 5 online; 1 or 6 offline */
int MEC_SetOperationMode(uint8_t mode);      /* 5 online, 6 offline */
int MEC_Poweroff(uint8_t reserved);
int MEC_enableCheckCard(void);
int MEC_disableCheckCard(void);
int MEC_setIsDialing(uint8_t dialing);

/* ---- SIM and PIN -------------------------------------------------------------------------- */

int MEC_GetPinState(uint8_t* state);         /* 1 PIN required, 2 PUK required, 0 ready */
int MEC_SetPin(const char* pinOrPuk, const char* newPin);  /* newPin NULL or "" for a PIN */
int MEC_IfPinEnable(uint8_t* enabled);
int MEC_SetPinEnable(uint8_t enable, const char* pin);
int MEC_ChangePinPasswd(const char* oldPin, const char* newPin);
int MEC_TestSimState(uint8_t* ready);        /* 0 and *ready 1 once the SIM is initialised */
/* Linux addition: the attempts left for the PIN (code 1) or the PUK (code 2), from AT+CPINR.
 * A modem that does not say answers a non-zero status and *retries -1. */
int MEC_GetPinRetries(uint8_t code, int32_t* retries);

/* ---- Status ------------------------------------------------------------------------------- */

int MEC_GetCsq(int32_t* quality);            /* 0..31, 99 unknown */
int MEC_GetCspower(MEC_SupplyLevel* supply);
int MEC_GetNetworkPara(MEC_NetworkPara* para);
int MEC_GetZdonPara(MEC_ZdonPara* para);
/* The network parameters of the registration as the last MEC_GetZdonPara or MEC_GetNetworkPara
 * read it (or reports changed it since), without asking the modem again. */
int MEC_GetReadNetworkPara(MEC_NetworkPara* para);
int MEC_GetFieldSizes(MEC_EngineFieldSizes* sizes);
int MEC_SetModemPara(const char* pdpType, const char* apn, const char* pdpAddress);

/* ---- Network selection -------------------------------------------------------------------- */

/* Modes: 0 manual, 4 prepare an operator search, 5 automatic, 2 automatic preferring 3G,
 * 1 automatic preferring 2G. */
int MEC_GetNetworkSelectMode(uint8_t* mode);
int MEC_SetNetworkSelectMode(uint8_t mode);
/* *buffer points to caller memory for MEC_OPERATOR_LIST_MAX entries. */
int MEC_GetOperaterList(MEC_OperatorEntry** buffer, int* count);
int MEC_SetOperator(const MEC_SelectOperatorRecord* record);

/* ---- Services ----------------------------------------------------------------------------- */

int MEC_CallerModeSetCmd(int32_t on);
int MEC_GetEmergencyCall(MEC_EmergencyList* list);

/* ---- SMS settings ------------------------------------------------------------------------- */

int MEC_SetSmsConfig(MEC_SmsConfigRecord config);
int MEC_GetSmsCenter(char* centre);          /* MEC_SMS_CENTRE_SIZE bytes */
int MEC_SetSmsCenter(const char* centre);
int MEC_GetSmsSaveLocation(int32_t* location);  /* 0 SIM, 1 modem */
int MEC_SetSmsSaveLocation(int32_t location);

/* ---- SMS ---------------------------------------------------------------------------------- */

int MEC_InitSmsSet(void);
int MEC_LoadMessages(uint8_t storage);
int MEC_GetFirstMessage(uint8_t box, MEC_EngineSmsRecord* record);
int MEC_GetNextMessage(MEC_EngineSmsRecord* record);
int MEC_GetMessage(uint32_t index, MEC_EngineSmsRecord* record);
int MEC_SaveMessage(MEC_EngineSmsRecord* record);
int MEC_SendMessage(MEC_EngineSmsRecord* record);
int MEC_DeleteMessage(uint32_t index, uint8_t storage);
int MEC_SetMessageStatus(uint32_t index, uint8_t read, uint8_t storage);

/* ---- Phonebook ---------------------------------------------------------------------------- */

int MEC_LoadContacts(uint8_t storage);
uint32_t MEC_GetContactCount(uint8_t storage);   /* a count, not a status */
int MEC_GetFirstContact(MEC_ContactRecord* record);
int MEC_GetNextContact(MEC_ContactRecord* record);
int MEC_NewContact(MEC_ContactRecord* record);
int MEC_SetContact(uint32_t index, MEC_ContactRecord* record);
int MEC_DeleteContact(uint32_t index, uint8_t storage);
int MEC_LoadGroup(uint8_t storage);
int MEC_GetFirstGroup(MEC_GroupRecord* record);
int MEC_GetNextGroup(MEC_GroupRecord* record);
int MEC_SaveGroup(MEC_GroupRecord* record);
int MEC_SetGroup(MEC_GroupRecord* record);
int MEC_DeleteGroup(uint32_t groupId, uint8_t storage);

/* ---- Call entries ------------------------------------------------------------------------- */
/* Lists 1 missed, 2 received, 3 dialled, 4 connection log, all in the PC store (location 2).
   A walk returns one list in saving order; MEC_ERR_NOTHING_STORED ends it. For list 4 the
   record also carries bytes sent and received (doubles at offsets 56 and 64) and the IP
   address text at offset 93. */

int MEC_GetFirstCallEntry(uint8_t listType, MEC_CallEntryRecord* record);
int MEC_GetNextCallEntry(MEC_CallEntryRecord* record);
int MEC_SaveCallEntry(MEC_CallEntryRecord* record);
int MEC_DeleteCallEntry(int32_t entryIndex, uint8_t location);
int MEC_ClearCallEntries(uint8_t listType, uint8_t location);
int MEC_GetCallEntryCount(uint8_t listType, uint8_t location);  /* a count, -1 when unreadable */

/* ---- Voice -------------------------------------------------------------------------------- */

int MEC_Dial(const char* number, uint8_t* unused);
int MEC_ATDAbort(void);
int MEC_Answer(uint8_t* result);            /* 1 connected, 2 answer failed, other: call gone */
int MEC_Hangup(void);
int MEC_SendCLCCCmd(MEC_CallList* list);
int MEC_SendCHLDCommand(int32_t value);
int MEC_CheckEarPhone(uint8_t* plugged);
int MEC_SetDTMF(char tone);
int MEC_ReadEarPhoneVol(int32_t* volume);    /* 0, 56, 111, 155, 205, 255 */
int MEC_SetEarphoneVol(int32_t position);    /* 0..5 */
int MEC_SetMicrophoneVol(int32_t position);  /* 0..3 */
int MEC_SetMicMute(int32_t mute);
int MEC_GetMicMuteState(void);               /* MEC_MIC_MUTED or MEC_MIC_UNMUTED */

/* ---- USSD and SIM toolkit ----------------------------------------------------------------- */

int MEC_SendUssdRequest(const char* text, int32_t length);
int MEC_SendUssdCancel(void);
int MEC_SetStkMainMenu(void);
int MEC_SetStkMenuBack(int32_t how);
int MEC_SelectStkMainMenu(int32_t itemId);
int MEC_SelectStkSubMenu(int32_t itemId);
int MEC_StkInputText(int32_t inputMode, const char* text);
int MEC_StkConfirmDisplayText(void);

/* ---- Engine database (db.dat) ------------------------------------------------------------- */

int MEC_BackUpDBToFile(const char* path);
int MEC_LoadDBFromFile(const char* path);
/* Why db.dat could not be opened at start-up (its path and the reason), bounded to size bytes;
 * an empty text when it is open. The file itself is left as it was. */
int MEC_GetDatabaseProblem(char* text, uint32_t size);

#ifdef __cplusplus
} /* extern "C" */

static_assert(sizeof(MEC_NetworkPara) == 72);
static_assert(sizeof(MEC_ZdonPara) == 380);
static_assert(offsetof(MEC_ZdonPara, roaming) == 344);
static_assert(sizeof(MEC_RegistrationNotice) == 212);
static_assert(offsetof(MEC_RegistrationNotice, serviceDomain) == 140);
static_assert(offsetof(MEC_RegistrationNotice, roaming) == 176);
static_assert(sizeof(MEC_SupplyLevel) == 8);
static_assert(sizeof(MEC_EngineFieldSizes) == 762);
static_assert(offsetof(MEC_EngineFieldSizes, numberCharacters) == 8);
static_assert(offsetof(MEC_EngineFieldSizes, nameBits) == 0x28);
static_assert(offsetof(MEC_EngineFieldSizes, emailMask) == 0x2E);
static_assert(offsetof(MEC_EngineFieldSizes, textAMask) == 0x34);
static_assert(offsetof(MEC_EngineFieldSizes, textBBits) == 0x3A);
static_assert(offsetof(MEC_EngineFieldSizes, noteMask) == 0x3C);
static_assert(offsetof(MEC_EngineFieldSizes, webMask) == 0x40);
static_assert(offsetof(MEC_EngineFieldSizes, noteBits) == 0x42);
static_assert(offsetof(MEC_EngineFieldSizes, spareCapacity) == 0x46);
static_assert(offsetof(MEC_EngineFieldSizes, contactCapacity) == 0x4A);
static_assert(offsetof(MEC_EngineFieldSizes, numbersPerContact) == 0x4E);
static_assert(offsetof(MEC_EngineFieldSizes, messageCapacity) == 0x2D0);
static_assert(offsetof(MEC_EngineFieldSizes, messageBits) == 0x2D4);
static_assert(offsetof(MEC_EngineFieldSizes, messageMask) == 0x2D8);
static_assert(offsetof(MEC_EngineFieldSizes, spareBits) == 0x2DA);
static_assert(offsetof(MEC_EngineFieldSizes, spareMask) == 0x2DE);
static_assert(offsetof(MEC_EngineFieldSizes, storageId) == 760);
static_assert(sizeof(MEC_OperatorEntry) == 128);
static_assert(offsetof(MEC_OperatorEntry, shortName) == 72);
static_assert(offsetof(MEC_OperatorEntry, numericId) == 92);
static_assert(offsetof(MEC_OperatorEntry, accessTechnology) == 104);
static_assert(sizeof(MEC_SelectOperatorRecord) == 76);
static_assert(sizeof(MEC_SmsConfigRecord) == 37);
static_assert(sizeof(MEC_EmergencyList) == 576);
static_assert(sizeof(MEC_EngineSmsRecord) == 500);
static_assert(offsetof(MEC_EngineSmsRecord, coding) == 134);
static_assert(offsetof(MEC_EngineSmsRecord, storedTime) == 136);
static_assert(offsetof(MEC_EngineSmsRecord, receivedTime) == 154);
static_assert(offsetof(MEC_EngineSmsRecord, text) == 172);
static_assert(offsetof(MEC_EngineSmsRecord, length) == 492);
static_assert(offsetof(MEC_EngineSmsRecord, storage) == 494);
static_assert(sizeof(MEC_ContactRecord) == 3104);
static_assert(offsetof(MEC_ContactRecord, email) == 396);
static_assert(offsetof(MEC_ContactRecord, web) == 654);
static_assert(offsetof(MEC_ContactRecord, numbers) == 2212);
static_assert(offsetof(MEC_ContactRecord, storage) == 3102);
static_assert(sizeof(MEC_GroupRecord) == 42);
static_assert(sizeof(MEC_CallEntryRecord) == 126);
static_assert(offsetof(MEC_CallEntryRecord, duration) == 52);
static_assert(offsetof(MEC_CallEntryRecord, listType) == 72);
static_assert(offsetof(MEC_CallEntryRecord, year) == 74);
static_assert(offsetof(MEC_CallEntryRecord, second) == 84);
static_assert(offsetof(MEC_CallEntryRecord, location) == 92);
static_assert(sizeof(MEC_CallListEntry) == 64);
static_assert(sizeof(MEC_CallList) == 1284);
static_assert(sizeof(MEC_UssdReply) == 1032);
static_assert(offsetof(MEC_StkRecord, itemId) == 964);
static_assert(offsetof(MEC_StkRecord, title) == 1044);
static_assert(offsetof(MEC_StkRecord, displayText) == 1096);
static_assert(offsetof(MEC_StkRecord, prompt) == 1608);
static_assert(offsetof(MEC_StkRecord, inputMode) == 2128);
#endif

#endif /* MODEMDESK_DEVCTL_H */
