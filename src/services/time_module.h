#pragma once
// TimeModule: splits a number of seconds into days, hours, minutes and seconds and
// writes countdowns ("01:02:03:04", "02:05", or " : " between parts).

#include <string>

namespace Tavo {

class ITimeService {
public:
    virtual ~ITimeService() = default;
    // Sets the total and splits it into its parts.
    virtual void SetTotalSeconds(int seconds) = 0;
    // The seconds part (0..59).
    virtual int GetSeconds() const = 0;
    // The minutes part (0..59).
    virtual int GetMinutes() const = 0;
    // The hours part within the day (0..23).
    virtual int GetHours() const = 0;
    // The countdown from its largest non-zero part down to seconds.
    virtual std::string GetTimeString(bool withSpace) const = 0;
    // As GetTimeString, but hours, minutes and seconds at least.
    virtual std::string GetTimeStringMin3(bool withSpace) const = 0;
};

class TimeModule : public ITimeService {
public:
    int totalSeconds = 0;
    int days = 0;
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    std::string format = "00";
    std::string split = ":";
    std::string split2 = " : ";

    void SetTotalSeconds(int s) override;
    int GetSeconds() const override { return seconds; }
    int GetMinutes() const override { return minutes; }
    int GetHours() const override { return hours; }
    std::string GetTimeString(bool withSpace) const override;
    std::string GetTimeStringMin3(bool withSpace) const override;

private:
    std::string Join(int parts, bool withSpace) const;
};

}  // namespace Tavo
