#pragma once

#include <functional>
#include <string>
#include <vector>

namespace freerun {

/// The engine's log: each line is kept for the run's report and passed to the sink.
class Log {
public:
    using Sink = std::function<void(const std::string&)>;

    void setSink(Sink sink) { sink_ = std::move(sink); }
    void write(const std::string& line) {
        lines_.push_back(line);
        if (sink_) sink_(line);
    }
    const std::vector<std::string>& lines() const { return lines_; }

private:
    Sink sink_;
    std::vector<std::string> lines_;
};

}  // namespace freerun
