/*
 * Builds the start-up messages that end in a reason. The fixed part is picked by the interface
 * language at the time of the call and the reason is appended unchanged, so each fixed part brings
 * its own colon and space.
 */
#include "text/InstanceTexts.h"

#include "text/Language.h"

namespace {

wxString WithReason(const char* en, const char* zhUtf8, const wxString& reason)
{
    return (IsChineseUi() ? wxString::FromUTF8(zhUtf8) : wxString(en)) + reason;
}

}  // namespace

wxString UnreachableInstanceMessage(const wxString& reason)
{
    return WithReason("Brisvane did not start: another one of this user is running, but it could not reach the running "
                      "Brisvane: ",
                      "Brisvane未启动: 本用户的另一个Brisvane正在运行, 但无法连接到正在运行的Brisvane: ", reason);
}

wxString InstanceLockProblemMessage(const wxString& reason)
{
    return WithReason("Brisvane cannot make sure that it runs only once, and starts all the same: ",
                      "Brisvane无法确保只运行一个实例, 仍然启动: ", reason);
}
