/*
 * Counts corner taps and turns them into one of three panel states. OnPointerReleased leads to
 * Open, which chooses between the code field and the entries; SetPasswordInput moves from the
 * field to the entries once the code matches. State changes go through SetCheatCodeState, which
 * stores the state, tells the listeners and switches the game's input. The online check keeps a
 * pointer to this object, so the object has to outlive a pending answer.
 */
#include "devtools/cheat_code.h"

#include <algorithm>
#include <cctype>
#include <random>

namespace Tavo::Modules {

CheatCode::CheatCode(CheatCodeConfig config, CheatCodeDevice device)
    : m_Config(config), m_Device(std::move(device)) {}

// Each corner spans a fifth of the width and height, borders excluded: on a width of 1000, x below
// 200 or above 800. A topOffset of 0.1 lowers the top limit from 0.8 to 0.7 of the height, leaving
// room below the reserved strip. Taps may alternate between enabled corners and still count as one
// run.
bool CheatCode::InEnabledCorner(float x, float y, float w, float h) const {
    const bool left = x < 0.2f * w;
    const bool right = x > 0.8f * w;
    const bool bottom = y < 0.2f * h;
    const bool top = y > (0.8f - topOffset) * h;
    return ((positionActivate & TopLeft) && top && left) ||
           ((positionActivate & TopRight) && top && right) ||
           ((positionActivate & BotLeft) && bottom && left) ||
           ((positionActivate & BotRight) && bottom && right);
}

void CheatCode::OnPointerReleased(float x, float y, float screenWidth, float screenHeight) {
    if (!InEnabledCorner(x, y, screenWidth, screenHeight)) {
        m_TestIndex = 0;
        return;
    }
    // The old value is compared, so 7 means the eighth tap and 2 the third. A release elsewhere
    // has already reset the run to 0.
    const int before = m_TestIndex++;
    const bool shortCut = before == 2 && (m_HaveInputPassword || m_Device.isEditor);
    if (before == 7 || shortCut) {
        Open();
        return;
    }
    // Until the code has been entered, a corner tap that does not open the panel closes it, so a
    // new run always starts from the hidden state.
    if (!m_HaveInputPassword) SetCheatCodeState(ShowCheatCodeState::Hide);
}

void CheatCode::Open() {
    // The shipped list is loaded on the first opening and not again. In the editor it stays empty,
    // but the lookup still counts as finished.
    if (!m_IsGetIDFAListFirstTime) {
        m_IsGetIDFAListFirstTime = true;
        if (!m_Device.isEditor && m_Device.loadShippedAllowList)
            m_IDFAList = m_Device.loadShippedAllowList();
        m_IsFinishedGetIDFA = true;
    }
    m_TestIndex = 0;
    const std::string id = m_Device.advertisingId ? m_Device.advertisingId() : std::string();
    // The request does not change `id`, so this opening carries on without one and the next
    // opening asks again.
    if (id.empty() && m_Device.requestAdvertisingId) m_Device.requestAdvertisingId();

    // The identifier is checked once. While it is empty the flag stays unset, which lets a later
    // opening do the check.
    if (!m_HaveInputPassword && !m_Device.isEditor && !m_IsCheckCheatIDFA && !id.empty() &&
        m_IsFinishedGetIDFA) {
        m_IsCheatIDFA = std::find(m_IDFAList.begin(), m_IDFAList.end(), id) != m_IDFAList.end();
        m_IsCheckCheatIDFA = true;
        // A late yes switches to the entries on its own, while a no changes nothing. If the answer
        // comes within the call, `direct` below already sees it.
        if (!m_IsCheatIDFA && m_Device.checkOnlineAllowList)
            m_Device.checkOnlineAllowList(id, [this](bool allowed) {
                if (!allowed) return;
                m_IsCheatIDFA = true;
                SetCheatCodeState(ShowCheatCodeState::ShowCheatCode);
            });
    }
    const bool direct = m_HaveInputPassword || m_Device.isEditor || m_IsCheatIDFA;
    SetCheatCodeState(direct ? ShowCheatCodeState::ShowCheatCode
                             : ShowCheatCodeState::ShowPasswordInput);
}

void CheatCode::SetCheatCodeState(ShowCheatCodeState state) {
    const ShowCheatCodeState old = m_ShowCheatCodeState;
    m_ShowCheatCodeState = state;
    // The new state is stored first, so a listener calling GetState sees it. These listeners also
    // run when the state is set to its current value.
    for (const auto& listener : onCheatCodeStateChange)
        listener();
    if (state == ShowCheatCodeState::Hide) {
        if (m_Device.setGameInputEnabled) m_Device.setGameInputEnabled(true);
        for (const auto& listener : onCheatCodeClose)
            listener();
    } else if (old == ShowCheatCodeState::Hide) {
        haveOpenedCheatCode = true;
        if (m_Device.setGameInputEnabled) m_Device.setGameInputEnabled(false);
        for (const auto& listener : onCheatCodeOpen)
            listener();
    }
}

void CheatCode::SetPasswordInput(std::string text, std::chrono::system_clock::time_point now) {
    m_PasswordInputEditString = std::move(text);
    std::string typed;
    for (char c : m_PasswordInputEditString)
        typed += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const auto first = typed.find_first_not_of(" \t\r\n");
    const auto last = typed.find_last_not_of(" \t\r\n");
    // Text of blanks only becomes empty and cannot match a six-digit code.
    typed = first == std::string::npos ? std::string() : typed.substr(first, last - first + 1);
    if (typed != GetOTPPassword(m_Config.otpOffset, now)) return;
    m_HaveInputPassword = true;
    SetCheatCodeState(ShowCheatCodeState::ShowCheatCode);
}

std::string CheatCode::GetOTPPassword(std::int32_t offset,
                                      std::chrono::system_clock::time_point now) {
    // Rounding down to the UTC day keeps the seed constant until midnight UTC. Day 10 after the
    // epoch gives 240 hours, and the next day 264.
    const auto day = std::chrono::floor<std::chrono::days>(now);
    const auto hours =
        std::chrono::duration_cast<std::chrono::hours>(day.time_since_epoch()).count();
    // A generator of our own, specified to the bit, so the code does not depend on
    // the standard library nor disturb the game's shared random sequence.
    std::mt19937 generator(static_cast<std::uint32_t>(hours + offset));
    // Scales 32 random bits to 0 to 999999: a draw of 2^31 gives 500000. The product needs 64
    // bits.
    const auto draw = static_cast<std::uint32_t>((std::uint64_t{generator()} * 1000000u) >> 32);
    std::string code = std::to_string(draw);
    // The draw has at most six digits, so the count of zeros cannot go negative; 42 becomes
    // 000042.
    return std::string(6 - code.size(), '0') + code;
}

}  // namespace Tavo::Modules
