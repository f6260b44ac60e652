// Calls of the voice features, which this engine build does not offer yet: each answers
// MEC_ERR_NOT_SUPPORTED and leaves its out-values cleared.
#include "devengine/api/CallGuard.h"

using devengine::clearOut;

extern "C" {

int MEC_Dial(const char*, uint8_t*) { return MEC_ERR_NOT_SUPPORTED; }
int MEC_ATDAbort(void) { return MEC_ERR_NOT_SUPPORTED; }
int MEC_Answer(uint8_t* result)
{
    if (result)
        *result = 0;
    return MEC_ERR_NOT_SUPPORTED;
}
int MEC_Hangup(void) { return MEC_ERR_NOT_SUPPORTED; }
int MEC_SendCLCCCmd(MEC_CallList* list)
{
    clearOut(list);
    return MEC_ERR_NOT_SUPPORTED;
}
int MEC_SendCHLDCommand(int32_t) { return MEC_ERR_NOT_SUPPORTED; }
int MEC_CheckEarPhone(uint8_t* plugged)
{
    if (plugged)
        *plugged = 0;
    return MEC_ERR_NOT_SUPPORTED;
}
int MEC_SetDTMF(char) { return MEC_ERR_NOT_SUPPORTED; }
int MEC_ReadEarPhoneVol(int32_t* volume)
{
    if (volume)
        *volume = 0;
    return MEC_ERR_NOT_SUPPORTED;
}
int MEC_SetEarphoneVol(int32_t) { return MEC_ERR_NOT_SUPPORTED; }
int MEC_SetMicrophoneVol(int32_t) { return MEC_ERR_NOT_SUPPORTED; }
int MEC_SetMicMute(int32_t) { return MEC_ERR_NOT_SUPPORTED; }
int MEC_GetMicMuteState(void) { return MEC_ERR_NOT_SUPPORTED; }


} // extern "C"
