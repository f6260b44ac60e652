/*
 * Converts the device engine's raw network, registration and port records into the records windows
 * read. Every text field is copied once through FieldText, bounded by its field.
 */
#include "engine/card/CardRecords.h"

#include "devengine/devctl.h"
#include "engine/FieldText.h"

PortProblem PortProblemOf(const MEC_PortProblem& problem)
{
    // Only raw kinds 0 to 2 are cast to Kind; any higher value, e.g. 3, becomes None while the
    // port and holder texts are still copied.
    const auto kind = problem.problem <= PortProblem::NoPermission ? static_cast<PortProblem::Kind>(problem.problem)
                                                                    : PortProblem::None;
    return {kind, FieldText(problem.port), FieldText(problem.holder)};
}

NetworkParams NetworkParamsOf(const MEC_NetworkPara& para)
{
    return {FieldText(para.systemType), para.serviceDomain};
}

RegistrationParams RegistrationParamsOf(const MEC_ZdonPara& para)
{
    return {FieldText(para.operatorName), FieldText(para.registration), FieldText(para.roaming)};
}

RegistrationNotice RegistrationNoticeOf(const MEC_RegistrationNotice& notice)
{
    return {FieldText(notice.operatorName), FieldText(notice.registration), FieldText(notice.serviceDomain),
            FieldText(notice.roaming)};
}
