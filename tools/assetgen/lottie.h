#pragma once
// The two Lottie (Bodymovin) animations: the gauge of the Status verdict and the check mark of
// the repairs' verdicts. Plain ASCII on one line.
#include <QByteArray>

namespace lottie {

QByteArray gauge();
QByteArray complete();

} // namespace lottie
