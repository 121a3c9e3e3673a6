// Whether a host shows the tray item after it registered with the watcher. A watcher can
// accept the registration while no host ever shows the item (seen with GNOME's AppIndicator
// extension after quick restarts); a host that shows it reads its picture. Without that read
// the item registers once more after a wait, and after a second wait it counts as not shown:
// the window must then not be hidden to it. A late read still makes it shown.
#pragma once

class ItemShownCheck {
public:
    enum class Action { None, RegisterAgain, GiveUp };

    void Registered() { m_state = State::Waiting; }
    void PictureRead() { m_state = State::Shown; }
    // The wait after the last registration has passed.
    Action WaitEnded();
    // True until the check has given up; a host may still be on its way.
    bool MayBeShown() const { return m_state != State::NotShown; }

private:
    enum class State { Idle, Waiting, RegisteredAgain, Shown, NotShown };
    State m_state = State::Idle;
};
