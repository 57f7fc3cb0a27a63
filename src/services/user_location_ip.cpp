/*
 * Fetches a country record by web request and maps its country code to a region. The constructor
 * unpacks the region table into m_RegionDB; RequestInfo starts IERequestInfo, which replaces
 * m_Info on success. The region is not stored but looked up from m_Info at each call. Until a
 * record has been read the code is empty, so GetRegion is empty and IsRegionGDPR is false outside
 * the editor.
 */
#include "services/user_location_ip.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <sstream>

#include "engine/application.h"
#include "engine/log.h"

namespace Tavo {

namespace {

// Regions in lookup order; a code listed in two regions belongs to the first.
constexpr std::pair<std::string_view, std::string_view> kRegions[] = {
    {"gdpr",
     "ch ee cz at ie gr nl pt lv lt lu es it ro pl be fr bg dk hr de hu fi cy sk mt si se gb"},
    {"europe",
     "va ch ad ee is am al cz ge at ie gi gr nl pt no lv lt lu es it ro pl be fr bg dk hr de hu "
     "ba fi by fo mc cy mk sk mt si sm se gb"},
    {"oceania", "ck pw tv na ki mh nu to nz au vu sb ws fj fm"},
    {"africa",
     "gw zm ci eh gq eg cg cf ao ga et gn gm zw cv gh rw tz cm na ne ng tn lr ls tg td er ly bf "
     "dj sl bi bj za bw dz sz mg ma ke ml km st mu mw so sn mr sc ug sd mz"},
    {"asia",
     "mn cn af am vn ge in az id ru la tw tr lk tm tj pg th np pk ph bd ua bn jp bt hk kg uz mm "
     "sg mo kh kr mv kz my"},
    {"north america",
     "gt ag vg ai vi ca gd aw cr cu pr ni tt gp pa do dm bb ht jm hn bs bz sx sv us mq ms ky mx"},
    {"south america", "gd py co ve cl sr bo ec gf ar gy br pe uy fk"},
    {"middle east", "om lb iq ye ir bh sy qa jo kw il ae sa"},
};

constexpr std::size_t kMaxLoggedBody = 300;

}  // namespace

UserLocationIP::UserLocationIP(Engine::Behaviour& coroutiner, IJsonService& json)
    : m_Coroutiner(&coroutiner), m_Jsoner(&json) {
    for (const auto& [region, codes] : kRegions) {
        std::vector<std::string> list;
        std::istringstream in{std::string(codes)};
        // Codes are split at whitespace, so a table string continued on a new line must end its
        // piece with a space; without it "mm" and "sg" would become the single code "mmsg".
        for (std::string code; in >> code;)
            list.push_back(code);
        // Appending keeps the table order, on which the first-match lookup in RegionOf depends.
        m_RegionDB.emplace_back(std::string(region), std::move(list));
    }
}

UserLocationIP::~UserLocationIP() {
    // The routine uses this object's members after its wait, so it must not resume once the object
    // is gone.
    if (m_RequestCorou) m_Coroutiner->StopCoroutine(m_RequestCorou);
}

void UserLocationIP::RequestInfo(std::function<void(bool)> callback) {
    // A newer request replaces a running one (ids are unique; stopping a finished
    // routine does nothing).
    if (m_RequestCorou) m_Coroutiner->StopCoroutine(m_RequestCorou);
    // A request stopped during its wait never reaches its callback, so the caller that was
    // replaced gets no answer, not even false.
    m_RequestCorou = m_Coroutiner->StartCoroutine(IERequestInfo(std::move(callback)));
}

Engine::Routine UserLocationIP::IERequestInfo(std::function<void(bool)> callback) {
    auto request = Engine::WebRequest::Get(m_RequestUrl, requestOptions);
    request.Send();
    // By reference: the request outlives the wait, and a captured copy is released
    // twice by this compiler's handling of co_await temporaries.
    co_await Engine::WaitUntil([&request] { return request.IsDone(); });
    if (!request.Succeeded()) {
        Engine::Debug::Log("Error get location info: " + request.Error());
        if (callback) callback(false);
        co_return;
    }
    const std::string& body = request.Text();
    Engine::Debug::Log(body.size() <= kMaxLoggedBody ? body
                                                     : body.substr(0, kMaxLoggedBody) + "...");
    std::optional<CountryInfoIP> info;
    try {
        // If this throws, info stays empty, so a malformed body takes the same failure path as a
        // result without a record.
        info = m_Jsoner->FromJson<CountryInfoIP>(body);
    } catch (const std::exception& e) {
        Engine::Debug::Log(std::string("Location info unreadable: ") + e.what());
    }
    if (!info) {
        if (callback) callback(false);
        co_return;
    }
    // Stored before the callback runs, so the callback can already use the getters. Nothing sets
    // m_IsHasInfo back to false: after a later failure it stays true and the older record remains.
    m_Info = std::move(*info);
    m_IsHasInfo = true;
    if (callback) callback(true);
}

std::string UserLocationIP::RegionOf(std::string_view countryCode) const {
    if (countryCode.empty()) return {};
    std::string code(countryCode);
    // The table is in lower case. Taking unsigned char keeps the argument of tolower non-negative,
    // as it requires.
    std::transform(code.begin(), code.end(), code.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // "DE" becomes "de" and is found under "gdpr" before "europe" is tried, so the result is
    // "gdpr"; "no" is listed only under "europe".
    for (const auto& [region, codes] : m_RegionDB)
        if (std::find(codes.begin(), codes.end(), code) != codes.end()) return region;
    return {};
}

std::string UserLocationIP::GetRegion() const {
    // Uses the country code, not the region field that came with the record.
    return RegionOf(m_Info.countryCode);
}

bool UserLocationIP::IsRegionGDPR() const {
    return Engine::Application::isEditor() || GetRegion() == "gdpr";
}

}  // namespace Tavo
