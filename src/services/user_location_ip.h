#pragma once
// UserLocationIP: asks an IP-geolocation service (its address is a setting; empty =
// never reachable) for the player's country and maps the country to a region of a
// fixed table, "gdpr" among them. A failed or unreadable answer keeps the previous
// info and IsHasInfo false until a success.

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/json_record.h"
#include "engine/routine.h"
#include "engine/web_request.h"
#include "flow/storage/json_service.h"

namespace Tavo {

struct CountryInfoIP {
    std::string ipAddress;
    std::string countryCode;
    std::string countryName;
    std::string region;
    static void DescribeJson(Engine::Json::Shape<CountryInfoIP>& s) {
        s.Field("ipAddress", &CountryInfoIP::ipAddress)
            .Field("countryCode", &CountryInfoIP::countryCode)
            .Field("countryName", &CountryInfoIP::countryName)
            .Field("region", &CountryInfoIP::region);
    }
};

class IUserLocation {
public:
    virtual ~IUserLocation() = default;
    // Asks the service; the callback gets whether a record was read.
    virtual void RequestInfo(std::function<void(bool)> callback) = 0;
    // The fields of the last record read (empty before any).
    virtual std::string GetAddressInfo() const = 0;
    virtual std::string GetCountryCode() const = 0;
    virtual std::string GetCountryName() const = 0;
    // The first region in table order listing the country code; empty if none.
    virtual std::string GetRegion() const = 0;
    // True in the editor; otherwise whether the region is "gdpr".
    virtual bool IsRegionGDPR() const = 0;
    virtual bool IsHasInfo() const = 0;
};

class UserLocationIP : public IUserLocation {
public:
    // Path of the maker's country endpoint (kept for reference; not asked).
    static constexpr std::string_view REQUEST_INFO_URL_2 = "/helper/get_country";

    // `coroutiner` runs the request routine and outlives this module.
    UserLocationIP(Engine::Behaviour& coroutiner, IJsonService& json);
    ~UserLocationIP() override;

    // The IP-geolocation service's address (a setting).
    void SetRequestURL(std::string url) { m_RequestUrl = std::move(url); }
    void RequestInfo(std::function<void(bool)> callback) override;
    std::string GetAddressInfo() const override { return m_Info.ipAddress; }
    std::string GetCountryCode() const override { return m_Info.countryCode; }
    std::string GetCountryName() const override { return m_Info.countryName; }
    std::string GetRegion() const override;
    bool IsRegionGDPR() const override;
    bool IsHasInfo() const override { return m_IsHasInfo; }

    // The region of a country code (any case); empty when unlisted.
    std::string RegionOf(std::string_view countryCode) const;
    Engine::WebRequestOptions requestOptions{.connectTimeoutMs = 5000,
                                             .totalTimeoutMs = 10000,
                                             .maxAnswerBytes = 16 * 1024,
                                             .maxRedirects = 3};

private:
    Engine::Routine IERequestInfo(std::function<void(bool)> callback);

    Engine::Behaviour* m_Coroutiner;
    IJsonService* m_Jsoner;
    CountryInfoIP m_Info;
    bool m_IsHasInfo = false;
    // Region name -> its country codes, in table order (the first match wins).
    std::vector<std::pair<std::string, std::vector<std::string>>> m_RegionDB;
    std::string m_RequestUrl;
    Engine::Coroutine m_RequestCorou;
};

}  // namespace Tavo
