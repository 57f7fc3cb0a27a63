/*
 * Gives the game one process-wide set of data services, a JSON module and the plain and secure
 * preference stores built on it, created on first use.
 */
#include "flow/data_services_seam.h"

#include "engine/runtime.h"
#include "flow/storage/player_prefs_module.h"

namespace Tavo {
namespace {
struct Services {
    // Must stay declared first: members are built in order, and both stores take a reference to
    // it.
    JsonDotNetModule json;
    PlayerPrefsModule normal{json};
    SecurePlayerPrefsModule secure{json};
    bool isNoAds = false;
};
Services& S() {
    static Services* s = [] {
        auto* created = new Services();  // lives to the end of the process
        // A reset clears only this flag; the stores and the references handed out stay valid.
        Engine::Runtime::AddResetHook([] { S().isNoAds = false; });
        return created;
    }();
    return *s;
}
}  // namespace

IJsonService& DataServicesSeam::Json() {
    return S().json;
}
IDataService& DataServicesSeam::DataNormal() {
    return S().normal;
}
IDataService& DataServicesSeam::DataSecure() {
    return S().secure;
}
void DataServicesSeam::SaveData() {
    S().normal.Save();
    S().secure.Save();
}
void DataServicesSeam::CloseStores() {
    S().normal.Close();
    S().secure.Close();
}
bool DataServicesSeam::IsServiceNoAds() {
    return S().isNoAds;
}
void DataServicesSeam::SetServiceNoAds(bool value) {
    S().isNoAds = value;
}

}  // namespace Tavo
