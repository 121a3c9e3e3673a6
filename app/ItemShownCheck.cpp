/*
 * Only Waiting and RegisteredAgain react to an ended wait. The repeated registration must not call
 * Registered(), which would start the count afresh.
 */
#include "app/ItemShownCheck.h"

ItemShownCheck::Action ItemShownCheck::WaitEnded()
{
    switch (m_state) {
    case State::Waiting:
        m_state = State::RegisteredAgain;
        return Action::RegisterAgain;
    case State::RegisteredAgain:
        m_state = State::NotShown;
        return Action::GiveUp;
    case State::Idle:
    case State::Shown:
    case State::NotShown:
        break;
    }
    return Action::None;
}
