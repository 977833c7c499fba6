/*
 * Picks the settings field that belongs to an axis and turns step-size text into a number under
 * rules of differing strictness. A StepSize converts its text once, on construction, and keeps a
 * failure as an empty value; the error surfaces only when a caller asks for the number. The
 * selectors return references to live fields, so the text is read when the caller calls Get, not
 * when the field is chosen.
 */
#include "machine/MotionSettings.h"

#include <cmath>
#include <utility>

#include "base/Error.h"
#include "base/Messages.h"

namespace rzk {

namespace {

constexpr const char* kStepSizeNames[3] = {"Xd", "Yd", "Zd"};

}  // namespace

StepSize::StepSize(Axis axis, std::string text) : axis_(axis), text_(std::move(text)) {
  double value = 0;
  if (TryStrToFloat(text_, value)) value_ = value;
}

const char* StepSize::EditName() const { return kStepSizeNames[AxisIndex(axis_)]; }

// Converting the failed text a second time is what raises the error, since the constructor
// swallowed it.
double StepSize::Mm() const {
  if (!value_) return StrToFloat(text_);  // throws the toolkit's text
  return *value_;
}

// Text that does not convert leaves through the rethrow with the edit's name in front, so the
// check after it sees a converted number; "0" converts and is refused there.
double StepSize::ForWork() const {
  if (!value_) {
    try {
      StrToFloat(text_);
    } catch (const ConvertError& error) {
      throw ConvertError(std::string(EditName()) + ": " + error.what());
    }
  }
  if (!IfUsable()) throw Error(Tr("Шаг %1 = '%2': шаг должен быть больше нуля", {EditName(), text_}));
  return *value_;
}

// The negated comparison also rejects NaN, which an ordinary value <= 0 test would let through.
std::optional<double> StepSize::IfUsable() const {
  if (!value_ || !(*value_ > 0) || !std::isfinite(*value_)) return std::nullopt;
  return value_;
}

// Casting const away is sound here because this object is itself not const.
TextField& MotionSettings::StepSizeText(Axis axis) {
  return const_cast<TextField&>(std::as_const(*this).StepSizeText(axis));
}

const TextField& MotionSettings::StepSizeText(Axis axis) const {
  switch (axis) {
    case Axis::X:
      return Xd;
    case Axis::Y:
      return Yd;
    case Axis::Z:
      break;
  }
  return Zd;
}

const TextField& MotionSettings::AxisSizeText(Axis axis) const {
  switch (axis) {
    case Axis::X:
      return XSize;
    case Axis::Y:
      return YSize;
    case Axis::Z:
      break;
  }
  return ZSize;
}

MotionSettings::RampFields MotionSettings::RampText(Axis axis) const {
  switch (axis) {
    case Axis::X:
      return {XStartSpeed, XMaxSpeed, XAcceleration};
    case Axis::Y:
      return {YStartSpeed, YMaxSpeed, YAcceleration};
    case Axis::Z:
      break;
  }
  return {ZStartSpeed, ZMaxSpeed, ZAcceleration};
}

MotionSettings::HomingFields MotionSettings::HomingText(Axis axis) const {
  switch (axis) {
    case Axis::X:
      return {XHomeSeek, XHomeLatch, XHomePullOff};
    case Axis::Y:
      return {YHomeSeek, YHomeLatch, YHomePullOff};
    case Axis::Z:
      break;
  }
  return {ZHomeSeek, ZHomeLatch, ZHomePullOff};
}

const TextField& MotionSettings::BacklashText(Axis axis) const {
  switch (axis) {
    case Axis::X:
      return XBacklash;
    case Axis::Y:
      return YBacklash;
    case Axis::Z:
      break;
  }
  return ZBacklash;
}

}  // namespace rzk
