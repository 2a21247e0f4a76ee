#pragma once
// Local notifications (no agent needed) and the push agent. At most one local
// notification of each type is pending: scheduling a type first cancels the
// one before, whose id is kept in the preference "notif_" + type.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "online/Agents.h"

namespace Brindle {

struct LocalNotification {
    int id = 0;
    std::string title;
    std::string message;
    int delaySeconds = 0;
    int64_t fireAt = 0;  // Unix seconds
    float color[4] = {0.0f, 0.6f, 1.0f, 1.0f};  // the small icon's tint
    bool silent = false;
};

// The device's scheduler of local notifications.
class NotificationScheduler {
public:
    virtual ~NotificationScheduler() = default;
    // Schedules it and returns its id (never 0).
    virtual int Schedule(const LocalNotification& notification) = 0;
    virtual void Cancel(int id) = 0;
    virtual void CancelAll() = 0;
};

// Keeps the pending notifications in memory; what runs without a device.
class PendingNotifications : public NotificationScheduler {
public:
    int Schedule(const LocalNotification& notification) override;
    void Cancel(int id) override;
    void CancelAll() override;
    std::vector<LocalNotification> pending;

private:
    int nextId_ = 1;
};

class Push {
public:
    static std::optional<std::string> playerID;  // the push registration id; none is ever set
    static std::shared_ptr<IPush> agent;

    static void Init(std::shared_ptr<IPush> pushAgent);
    static void ScheduleLocalNotification(const std::string& type, const std::string& title,
                                          const std::string& message, int delay);
    static void CancelLocalNotification(const std::string& type);
    static void CancelAllLocalNotifications();

    // The scheduler in use (an in-memory one until a device layer installs its own).
    static NotificationScheduler& Scheduler();
    static void SetScheduler(std::shared_ptr<NotificationScheduler> scheduler);
};

}  // namespace Brindle
