#pragma once
// Answers the first modal window of type T that opens, from the event loop that window runs. The window is not
// always the first thing to run an event loop (a start-up may wait for a background task before it shows a
// box), so the answer looks again at every pass of the loop until the window is there, then stops.
#include <QApplication>
#include <QTimer>
#include <functional>
#include <utility>

namespace rzk::app {

template <class T>
class ModalAnswer {
 public:
  explicit ModalAnswer(std::function<void(T*)> answer) : answer_(std::move(answer)) {
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (auto* window = qobject_cast<T*>(QApplication::activeModalWidget())) {
        timer_.stop();
        answer_(window);
      }
    });
    timer_.start();
  }
  ModalAnswer(const ModalAnswer&) = delete;
  ModalAnswer& operator=(const ModalAnswer&) = delete;

 private:
  std::function<void(T*)> answer_;
  QTimer timer_;
};

}  // namespace rzk::app
