#pragma once
// DataServicesSeam: the data side of the services hub, standing in until the hub
// itself exists. It owns one JSON service, the plain and the encrypted data service
// over the preference store, the no-ads flag of the service record, and SaveData
// (save the plain store, then the encrypted one). The hub takes these over; callers
// then switch from DataServicesSeam:: to the hub's accessors of the same names.

#include "flow/storage/data_service.h"
#include "flow/storage/json_service.h"

namespace Tavo {

class DataServicesSeam {
public:
    static IJsonService& Json();
    static IDataService& DataNormal();
    static IDataService& DataSecure();
    // Flushes both stores to disk (a failure is logged by the store and retried at the
    // next save).
    static void SaveData();
    // Saves and closes both stores cleanly (pause and quit); the next use reopens them.
    static void CloseStores();

    // The service record's no-ads flag (not persisted by the seam).
    static bool IsServiceNoAds();
    static void SetServiceNoAds(bool value);
};

}  // namespace Tavo
