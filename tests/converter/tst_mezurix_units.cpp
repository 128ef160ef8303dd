// SPDX-License-Identifier: GPL-3.0-or-later
// The converter's units table against the exact definitions, round trips, gauge and
// absolute pressure, temperature offsets, and the reading and showing of numbers.
#include <QTest>

#include <cmath>
#include <string>

#include "converter/numbertext.h"
#include "converter/units.h"

using namespace mezurix;

namespace {

// One unit's definition, worked out by hand in exact decimals (repeating decimals to 22
// digits): the base-unit amount of one unit step, and of the unit's zero.
struct Definition {
    const char* id;
    const char* symbol;
    Category category;
    double step;
    double zero;
};

constexpr Definition kDefinitions[] = {
    {"Pa", "Pa", Category::Pressure, 1, 0},
    {"kPa", "kPa", Category::Pressure, 1000, 0},
    {"MPa", "MPa", Category::Pressure, 1e6, 0},
    {"bar", "bar", Category::Pressure, 1e5, 0},
    {"mbar", "mbar", Category::Pressure, 100, 0},
    {"atm", "atm", Category::Pressure, 101325, 0},
    {"psi", "psi", Category::Pressure, 6894.757293168361336722673, 0},
    {"kgf/cm2", "kgf/cm²", Category::Pressure, 98066.5, 0},
    {"lbf/ft2", "lbf/ft²", Category::Pressure, 47.88025898033584261613, 0},
    {"mmHg", "mmHg", Category::Pressure, 133.322387415, 0},
    {"inH2O", "inH₂O", Category::Pressure, 249.08891, 0},
    {"barg", "barg", Category::Pressure, 1e5, 101325},
    {"psig", "psig", Category::Pressure, 6894.757293168361336722673, 101325},
    {"kgf/cm2g", "kgf/cm² g", Category::Pressure, 98066.5, 101325},
    {"K", "K", Category::Temperature, 1, 0},
    {"degC", "°C", Category::Temperature, 1, 273.15},
    {"degF", "°F", Category::Temperature, 0.5555555555555555555556, 255.3722222222222222222},
    {"degR", "°R", Category::Temperature, 0.5555555555555555555556, 0},
    {"m", "m", Category::Length, 1, 0},
    {"cm", "cm", Category::Length, 0.01, 0},
    {"mm", "mm", Category::Length, 0.001, 0},
    {"in", "in", Category::Length, 0.0254, 0},
    {"ft", "ft", Category::Length, 0.3048, 0},
    {"m2", "m²", Category::Area, 1, 0},
    {"cm2", "cm²", Category::Area, 0.0001, 0},
    {"in2", "in²", Category::Area, 0.00064516, 0},
    {"ft2", "ft²", Category::Area, 0.09290304, 0},
    {"m3", "m³", Category::Volume, 1, 0},
    {"L", "L", Category::Volume, 0.001, 0},
    {"ft3", "ft³", Category::Volume, 0.028316846592, 0},
    {"USgal", "US gal", Category::Volume, 0.003785411784, 0},
    {"impgal", "imp gal", Category::Volume, 0.00454609, 0},
    {"bbl", "bbl", Category::Volume, 0.158987294928, 0},
    {"kg", "kg", Category::Mass, 1, 0},
    {"g", "g", Category::Mass, 0.001, 0},
    {"lb", "lb", Category::Mass, 0.45359237, 0},
    {"t", "t", Category::Mass, 1000, 0},
    {"shortton", "short ton", Category::Mass, 907.18474, 0},
    {"kg/s", "kg/s", Category::MassFlow, 1, 0},
    {"kg/h", "kg/h", Category::MassFlow, 2.777777777777777777778e-4, 0},
    {"lb/s", "lb/s", Category::MassFlow, 0.45359237, 0},
    {"lb/h", "lb/h", Category::MassFlow, 1.259978805555555555556e-4, 0},
    {"t/d", "t/d", Category::MassFlow, 0.01157407407407407407407, 0},
    {"m3/s", "m³/s", Category::VolumeFlow, 1, 0},
    {"m3/h", "m³/h", Category::VolumeFlow, 2.777777777777777777778e-4, 0},
    {"ft3/min", "ft³/min", Category::VolumeFlow, 4.719474432e-4, 0},
    {"L/min", "L/min", Category::VolumeFlow, 1.666666666666666666667e-5, 0},
    {"USgpm", "US gpm", Category::VolumeFlow, 6.30901964e-5, 0},
    // Standard gas volumes in kmol: p / (R T) with R = 8314.462618 J/(kmol K), worked out in
    // 30-digit decimals; masses of gas at a molecular weight of 1 kg/kmol, where kg are kmol.
    {"kmol", "kmol", Category::GasAmount, 1, 0},
    {"Nm3", "Nm³", Category::GasAmount, 0.0446150334062925925228956, 0}, // 101325 / (R 273.15)
    {"Sm3", "Sm³", Category::GasAmount, 0.0422925433799369135784451, 0}, // 101325 / (R 288.15)
    // 0.028316846592 m³ × 14.696 × 6894.757293168… Pa / (R × 519.67 × 5/9 K)
    {"scf", "scf", Category::GasAmount, 0.00119529110619944636139813, 0},
    {"MMscf", "MMscf", Category::GasAmount, 1195.29110619944636139813, 0},
    {"gas:kg", "kg", Category::GasAmount, 1, 0},
    {"gas:lb", "lb", Category::GasAmount, 0.45359237, 0},
    {"gas:t", "t", Category::GasAmount, 1000, 0},
    {"kmol/h", "kmol/h", Category::GasFlow, 2.777777777777777777778e-4, 0},
    {"Nm3/h", "Nm³/h", Category::GasFlow, 1.23930648350812757008043e-5, 0},
    {"Sm3/h", "Sm³/h", Category::GasFlow, 1.17479287166491426606792e-5, 0},
    {"Sm3/d", "Sm³/d", Category::GasFlow, 4.89497029860380944194966e-7, 0},
    {"scf/h", "scf/h", Category::GasFlow, 3.32025307277623989277258e-7, 0},
    {"MMSCFD", "MMSCFD", Category::GasFlow, 0.0138343878032343328865524, 0},
    {"gas:kg/s", "kg/s", Category::GasFlow, 1, 0},
    {"gas:kg/h", "kg/h", Category::GasFlow, 2.777777777777777777778e-4, 0},
    {"gas:lb/h", "lb/h", Category::GasFlow, 1.259978805555555555556e-4, 0},
    {"gas:t/d", "t/d", Category::GasFlow, 0.01157407407407407407407, 0},
    {"kg/m3", "kg/m³", Category::Density, 1, 0},
    {"lb/ft3", "lb/ft³", Category::Density, 16.01846337396013957966, 0},
    {"g/cm3", "g/cm³", Category::Density, 1000, 0},
    {"J", "J", Category::Energy, 1, 0},
    {"kJ", "kJ", Category::Energy, 1000, 0},
    {"MJ", "MJ", Category::Energy, 1e6, 0},
    {"BTU", "BTU", Category::Energy, 1055.05585262, 0},
    {"kWh", "kWh", Category::Energy, 3.6e6, 0},
    {"kcal", "kcal", Category::Energy, 4186.8, 0},
    {"s", "s", Category::Time, 1, 0},
    {"min", "min", Category::Time, 60, 0},
    {"h", "h", Category::Time, 3600, 0},
    {"d", "d", Category::Time, 86400, 0},
};

constexpr double kRelative = 1e-12;

// The molecular weight the table's definitions of masses of gas are worked at, kg/kmol, and
// that of the round trips (nitrogen).
constexpr double kUnitMolecularWeight = 1;
constexpr double kNitrogen = 28.0134;

// Within 1e-12 of `expected` relative to `scale` (by default the expected value itself);
// an expected 0 with no other scale must come out as exactly 0.
bool near(double actual, double expected, double scale = 0) {
    const double s = std::max(std::fabs(expected), std::fabs(scale));
    if (s == 0)
        return actual == 0;
    return std::fabs(actual - expected) <= kRelative * s;
}

QByteArray describe(double actual, double expected) {
    return QByteArray::number(actual, 'g', 17) + " instead of " +
           QByteArray::number(expected, 'g', 17);
}

const Unit& unit(const char* id) {
    const Unit* u = findUnit(id);
    if (!u)
        qFatal("no unit %s", id);
    return *u;
}

} // namespace

Q_DECLARE_METATYPE(mezurix::Status)

class TestMezurixUnits : public QObject {
    Q_OBJECT

private slots:
    void tableHoldsExactlyTheDefinedUnits();
    void aliasesNameUnits();
    void unitMatchesItsDefinition_data();
    void unitMatchesItsDefinition();
    void roundTrip_data();
    void roundTrip();
    void knownConversion_data();
    void knownConversion();
    void physicalFloor_data();
    void physicalFloor();
    void outOfRange_data();
    void outOfRange();
    void parseNumber_data();
    void parseNumber();
    void formatNumber_data();
    void formatNumber();
    void formatNumberDigits_data();
    void formatNumberDigits();
    void typedTextToEveryUnit();
    void gasConversion_data();
    void gasConversion();
    void gasWithoutMolecularWeight();
};

// Every unit the table offers has a definition above, in its category, and every
// definition above is offered: nothing required is missing, nothing is unchecked.
void TestMezurixUnits::tableHoldsExactlyTheDefinedUnits() {
    for (const Unit& u : allUnits()) {
        const auto* d = std::find_if(std::begin(kDefinitions), std::end(kDefinitions),
                                     [&](const Definition& x) { return u.id == x.id; });
        QVERIFY2(d != std::end(kDefinitions), std::string(u.id).c_str());
        QVERIFY2(u.category == d->category, d->id);
    }
    for (const Definition& d : kDefinitions)
        QVERIFY2(findUnit(d.id) != nullptr, d.id);
    QCOMPARE(allUnits().size(), std::size(kDefinitions));

    std::size_t grouped = 0;
    for (Category c : categories()) {
        QVERIFY(!unitsOf(c).empty());
        QVERIFY(!categoryName(c).empty());
        for (const Unit& u : unitsOf(c))
            QVERIFY(u.category == c);
        grouped += unitsOf(c).size();
    }
    QCOMPARE(grouped, allUnits().size());
}

// Every one of ZEPHRAN's spellings means a unit of the table, and no spelling means two.
void TestMezurixUnits::aliasesNameUnits() {
    QVERIFY(!aliases().empty());
    for (const Alias& a : aliases()) {
        QVERIFY2(findUnit(a.unitId) != nullptr, std::string(a.spelling).c_str());
        for (const Alias& b : aliases())
            if (&a != &b)
                QVERIFY2(QString::fromUtf8(a.spelling.data(), qsizetype(a.spelling.size()))
                                 .compare(QString::fromUtf8(b.spelling.data(),
                                                            qsizetype(b.spelling.size())),
                                          Qt::CaseInsensitive) != 0,
                         std::string(a.spelling).c_str());
    }
}

void TestMezurixUnits::unitMatchesItsDefinition_data() {
    QTest::addColumn<QByteArray>("id");
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<double>("step");
    QTest::addColumn<double>("zero");
    for (const Definition& d : kDefinitions)
        QTest::newRow(d.id) << QByteArray(d.id) << QString::fromUtf8(d.symbol) << d.step << d.zero;
}

void TestMezurixUnits::unitMatchesItsDefinition() {
    QFETCH(QByteArray, id);
    QFETCH(QString, symbol);
    QFETCH(double, step);
    QFETCH(double, zero);
    const Unit& u = unit(id.constData());
    QCOMPARE(QString::fromUtf8(u.symbol.data(), u.symbol.size()), symbol);

    const double m = kUnitMolecularWeight;
    const double atZero = toBase(0, u, m);
    QVERIFY2(near(atZero, zero), describe(atZero, zero));
    const double oneStep = toBase(1, u, m) - atZero;
    QVERIFY2(near(oneStep, step), describe(oneStep, step));
    // and back: the base amount of one unit reads as 1 of it
    const double one = fromBase(zero + step, u, m);
    QVERIFY2(near(one, 1, zero / step), describe(one, 1));
    QCOMPARE(fromBase(zero, u, m), 0.0);
}

// Every ordered pair of units of each category, there and back, for values of several sizes.
// A gauge or Celsius value carries its offset: the round trip is as exact as the offset allows.
void TestMezurixUnits::roundTrip_data() {
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<double>("value");
    for (Category c : categories())
        for (const Unit& a : unitsOf(c))
            for (const Unit& b : unitsOf(c))
                for (double v : {0.731, 57.25, 1.9e7}) {
                    if (&a == &b)
                        continue;
                    const QByteArray row = QByteArray(a.id.data(), a.id.size()) + " -> " +
                                           QByteArray(b.id.data(), b.id.size()) + " at " +
                                           QByteArray::number(v);
                    QTest::newRow(row.constData()) << QByteArray(a.id.data(), a.id.size())
                                                   << QByteArray(b.id.data(), b.id.size()) << v;
                }
}

void TestMezurixUnits::roundTrip() {
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(double, value);
    const Unit& a = unit(from.constData());
    const Unit& b = unit(to.constData());
    const double back = convert(convert(value, a, b, kNitrogen), b, a, kNitrogen);
    const double offsets = std::max(a.offset, b.offset) / a.factor;
    QVERIFY2(near(back, value, offsets), describe(back, value));
}

// Conversions worked out by hand, across units and across the gauge and absolute forms.
void TestMezurixUnits::knownConversion_data() {
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<double>("value");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<double>("expected");

    QTest::newRow("0 barg is one standard atmosphere")
        << QByteArray("barg") << 0.0 << QByteArray("atm") << 1.0;
    QTest::newRow("10 barg is 11.01325 bar")
        << QByteArray("barg") << 10.0 << QByteArray("bar") << 11.01325;
    QTest::newRow("0 psig is 101325 Pa")
        << QByteArray("psig") << 0.0 << QByteArray("Pa") << 101325.0;
    QTest::newRow("1 atm is exactly 0 psig")
        << QByteArray("atm") << 1.0 << QByteArray("psig") << 0.0;
    QTest::newRow("1 atm is 14.695948775513 psi")
        << QByteArray("atm") << 1.0 << QByteArray("psi") << 14.69594877551345;
    QTest::newRow("1 kgf/cm2 g is 199391.5 Pa")
        << QByteArray("kgf/cm2g") << 1.0 << QByteArray("Pa") << 199391.5;
    QTest::newRow("1 kgf/cm2 g is 14.2233 psig")
        << QByteArray("kgf/cm2g") << 1.0 << QByteArray("psig") << 14.22334330711956;
    QTest::newRow("3.5 kgf/cm2 g is 64.4777 psi")
        << QByteArray("kgf/cm2g") << 3.5 << QByteArray("psi") << 64.47765035043192;
    QTest::newRow("1.5 bar is 0.48675 barg")
        << QByteArray("bar") << 1.5 << QByteArray("barg") << 0.48675;
    QTest::newRow("vacuum is -1.01325 barg")
        << QByteArray("Pa") << 0.0 << QByteArray("barg") << -1.01325;
    QTest::newRow("-1.01325 barg is exactly vacuum")
        << QByteArray("barg") << -1.01325 << QByteArray("Pa") << 0.0;
    QTest::newRow("1 atm is 759.99989 mmHg")
        << QByteArray("atm") << 1.0 << QByteArray("mmHg") << 759.9998917256113;
    QTest::newRow("1 atm is 406.78 inH2O")
        << QByteArray("atm") << 1.0 << QByteArray("inH2O") << 406.7824617322385;
    QTest::newRow("1 psi is 144 lbf/ft2")
        << QByteArray("psi") << 1.0 << QByteArray("lbf/ft2") << 144.0;

    QTest::newRow("0 degC is 32 degF") << QByteArray("degC") << 0.0 << QByteArray("degF") << 32.0;
    QTest::newRow("100 degC is 212 degF")
        << QByteArray("degC") << 100.0 << QByteArray("degF") << 212.0;
    QTest::newRow("-40 degC is -40 degF")
        << QByteArray("degC") << -40.0 << QByteArray("degF") << -40.0;
    QTest::newRow("32 degF is exactly 0 degC")
        << QByteArray("degF") << 32.0 << QByteArray("degC") << 0.0;
    QTest::newRow("68 degF is 20 degC") << QByteArray("degF") << 68.0 << QByteArray("degC") << 20.0;
    QTest::newRow("20 degC is 293.15 K") << QByteArray("degC") << 20.0 << QByteArray("K") << 293.15;
    QTest::newRow("0 K is -273.15 degC") << QByteArray("K") << 0.0 << QByteArray("degC") << -273.15;
    QTest::newRow("0 K is -459.67 degF") << QByteArray("K") << 0.0 << QByteArray("degF") << -459.67;
    QTest::newRow("0 degF is 459.67 degR")
        << QByteArray("degF") << 0.0 << QByteArray("degR") << 459.67;
    QTest::newRow("491.67 degR is exactly 0 degC")
        << QByteArray("degR") << 491.67 << QByteArray("degC") << 0.0;
    QTest::newRow("300 K is 540 degR") << QByteArray("K") << 300.0 << QByteArray("degR") << 540.0;

    QTest::newRow("1 ft is 12 in") << QByteArray("ft") << 1.0 << QByteArray("in") << 12.0;
    QTest::newRow("1 in is 25.4 mm") << QByteArray("in") << 1.0 << QByteArray("mm") << 25.4;
    QTest::newRow("1 ft2 is 144 in2") << QByteArray("ft2") << 1.0 << QByteArray("in2") << 144.0;
    QTest::newRow("1 bbl is 42 US gal") << QByteArray("bbl") << 1.0 << QByteArray("USgal") << 42.0;
    QTest::newRow("1 imp gal is 4.54609 L")
        << QByteArray("impgal") << 1.0 << QByteArray("L") << 4.54609;
    QTest::newRow("1 ft3 is 28.316846592 L")
        << QByteArray("ft3") << 1.0 << QByteArray("L") << 28.316846592;
    QTest::newRow("1 short ton is 2000 lb")
        << QByteArray("shortton") << 1.0 << QByteArray("lb") << 2000.0;
    QTest::newRow("1 t/d is 41.667 kg/h")
        << QByteArray("t/d") << 1.0 << QByteArray("kg/h") << 41.66666666666667;
    QTest::newRow("1 lb/s is 3600 lb/h")
        << QByteArray("lb/s") << 1.0 << QByteArray("lb/h") << 3600.0;
    QTest::newRow("1 US gpm is 0.22712 m3/h")
        << QByteArray("USgpm") << 1.0 << QByteArray("m3/h") << 0.22712470704;
    QTest::newRow("1 ft3/min is 1.699 m3/h")
        << QByteArray("ft3/min") << 1.0 << QByteArray("m3/h") << 1.69901079552;
    QTest::newRow("1 m3/s is 60000 L/min")
        << QByteArray("m3/s") << 1.0 << QByteArray("L/min") << 60000.0;
    QTest::newRow("1 g/cm3 is 62.428 lb/ft3")
        << QByteArray("g/cm3") << 1.0 << QByteArray("lb/ft3") << 62.42796057614461;
    QTest::newRow("1 kWh is 3412.14 BTU")
        << QByteArray("kWh") << 1.0 << QByteArray("BTU") << 3412.141633127942;
    QTest::newRow("1 kcal is 4.1868 kJ") << QByteArray("kcal") << 1.0 << QByteArray("kJ") << 4.1868;
    QTest::newRow("1 d is 1440 min") << QByteArray("d") << 1.0 << QByteArray("min") << 1440.0;
}

void TestMezurixUnits::knownConversion() {
    QFETCH(QByteArray, from);
    QFETCH(double, value);
    QFETCH(QByteArray, to);
    QFETCH(double, expected);
    const double got = convert(value, unit(from.constData()), unit(to.constData()));
    QVERIFY2(near(got, expected), describe(got, expected));

    // convertAll gives the same in the row of the target unit
    const Conversion all = convertAll(value, unit(from.constData()));
    QCOMPARE(all.status, Status::Ok);
    const auto units = unitsOf(unit(from.constData()).category);
    const auto row = std::find_if(units.begin(), units.end(),
                                  [&](const Unit& u) { return u.id == to.constData(); });
    QCOMPARE(all.values.at(static_cast<std::size_t>(row - units.begin())), got);
}

// Nothing is colder than absolute zero and no absolute pressure is below vacuum, whatever the
// unit; the floor itself is a value like any other.
void TestMezurixUnits::physicalFloor_data() {
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<double>("value");
    QTest::addColumn<Status>("status");

    QTest::newRow("-273.15 degC is absolute zero") << QByteArray("degC") << -273.15 << Status::Ok;
    QTest::newRow("-273.16 degC") << QByteArray("degC") << -273.16 << Status::BelowAbsoluteZero;
    QTest::newRow("-459.67 degF is absolute zero") << QByteArray("degF") << -459.67 << Status::Ok;
    QTest::newRow("-459.68 degF") << QByteArray("degF") << -459.68 << Status::BelowAbsoluteZero;
    QTest::newRow("0 K") << QByteArray("K") << 0.0 << Status::Ok;
    QTest::newRow("-0.001 K") << QByteArray("K") << -0.001 << Status::BelowAbsoluteZero;
    QTest::newRow("-1 degR") << QByteArray("degR") << -1.0 << Status::BelowAbsoluteZero;
    QTest::newRow("-300 degC") << QByteArray("degC") << -300.0 << Status::BelowAbsoluteZero;
    QTest::newRow("-1.01325 barg is vacuum") << QByteArray("barg") << -1.01325 << Status::Ok;
    QTest::newRow("-1.02 barg") << QByteArray("barg") << -1.02 << Status::BelowVacuum;
    QTest::newRow("-14.69 psig") << QByteArray("psig") << -14.69 << Status::Ok;
    QTest::newRow("-14.7 psig") << QByteArray("psig") << -14.7 << Status::BelowVacuum;
    QTest::newRow("-1.1 kgf/cm2 g") << QByteArray("kgf/cm2g") << -1.1 << Status::BelowVacuum;
    QTest::newRow("-0.5 barg") << QByteArray("barg") << -0.5 << Status::Ok;
    QTest::newRow("-1 Pa absolute") << QByteArray("Pa") << -1.0 << Status::BelowVacuum;
    QTest::newRow("-0.1 mmHg absolute") << QByteArray("mmHg") << -0.1 << Status::BelowVacuum;
    // a negative length, mass or energy is a difference and converts like any other value
    QTest::newRow("-5 ft") << QByteArray("ft") << -5.0 << Status::Ok;
    QTest::newRow("-2 BTU") << QByteArray("BTU") << -2.0 << Status::Ok;
}

void TestMezurixUnits::physicalFloor() {
    QFETCH(QByteArray, from);
    QFETCH(double, value);
    QFETCH(Status, status);
    const Unit& u = unit(from.constData());
    const Conversion c = convertAll(value, u);
    QCOMPARE(c.status, status);
    if (status != Status::Ok) {
        QVERIFY(c.values.empty());
        return;
    }
    QCOMPARE(c.values.size(), unitsOf(u.category).size());
    if (!hasAbsoluteZero(u.category))
        return;
    for (std::size_t i = 0; i < c.values.size(); ++i)
        QVERIFY2(toBase(c.values[i], unitsOf(u.category)[i]) >= 0,
                 unitsOf(u.category)[i].id.data());
}

// A value that no double holds after conversion shows nothing rather than inf or 0.
void TestMezurixUnits::outOfRange_data() {
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<double>("value");
    QTest::addColumn<Status>("status");
    QTest::newRow("1E308 MJ overflows in J") << QByteArray("MJ") << 1e308 << Status::OutOfRange;
    QTest::newRow("-1E308 d overflows in s") << QByteArray("d") << -1e308 << Status::OutOfRange;
    QTest::newRow("1E-305 J vanishes in MJ") << QByteArray("J") << 1e-305 << Status::OutOfRange;
    QTest::newRow("1E300 J fits") << QByteArray("J") << 1e300 << Status::Ok;
    QTest::newRow("0 J") << QByteArray("J") << 0.0 << Status::Ok;
}

void TestMezurixUnits::outOfRange() {
    QFETCH(QByteArray, from);
    QFETCH(double, value);
    QFETCH(Status, status);
    const Conversion c = convertAll(value, unit(from.constData()));
    QCOMPARE(c.status, status);
    QCOMPARE(c.values.empty(), status != Status::Ok);
}

void TestMezurixUnits::parseNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<Status>("status");
    QTest::addColumn<double>("value");

    const QString comma = QStringLiteral(",");
    const QString point = QStringLiteral(".");
    QTest::newRow("regional comma") << "1,5" << comma << Status::Ok << 1.5;
    QTest::newRow("point where comma is regional") << "1.5" << comma << Status::Ok << 1.5;
    QTest::newRow("point where point is regional") << "1.5" << point << Status::Ok << 1.5;
    QTest::newRow("blanks, sign and exponent") << "  -2,5E3 " << comma << Status::Ok << -2500.0;
    QTest::newRow("minus sign U+2212")
        << QStringLiteral("\u221240") << point << Status::Ok << -40.0;
    QTest::newRow("plus sign") << "+7" << point << Status::Ok << 7.0;
    QTest::newRow("no digit before separator") << ",5" << comma << Status::Ok << 0.5;
    QTest::newRow("no digit after separator") << "5," << comma << Status::Ok << 5.0;
    QTest::newRow("small e, negative exponent") << "1e-3" << point << Status::Ok << 0.001;
    QTest::newRow("exponent with plus") << "1E+3" << point << Status::Ok << 1000.0;
    QTest::newRow("zero with tiny exponent") << "0e-400" << point << Status::Ok << 0.0;
    QTest::newRow("two-byte separator")
        << QStringLiteral("1\u066b5") << QStringLiteral("\u066b") << Status::Ok << 1.5;

    QTest::newRow("nothing") << "" << comma << Status::Empty << 0.0;
    QTest::newRow("only blanks") << "   " << comma << Status::Empty << 0.0;

    QTest::newRow("comma where point is regional") << "1,5" << point << Status::NotANumber << 0.0;
    QTest::newRow("grouping points") << "1.000,5" << comma << Status::NotANumber << 0.0;
    QTest::newRow("grouping commas") << "1,000.5" << point << Status::NotANumber << 0.0;
    QTest::newRow("grouping blank") << "1 000" << comma << Status::NotANumber << 0.0;
    QTest::newRow("two separators") << "1,2,3" << comma << Status::NotANumber << 0.0;
    QTest::newRow("two points") << "1..2" << comma << Status::NotANumber << 0.0;
    QTest::newRow("letters") << "abc" << comma << Status::NotANumber << 0.0;
    QTest::newRow("trailing letters") << "12abc" << comma << Status::NotANumber << 0.0;
    QTest::newRow("unit typed after number") << "12 bar" << comma << Status::NotANumber << 0.0;
    QTest::newRow("bare exponent") << "e5" << comma << Status::NotANumber << 0.0;
    QTest::newRow("exponent without digits") << "1e" << comma << Status::NotANumber << 0.0;
    QTest::newRow("fractional exponent") << "1e5.5" << point << Status::NotANumber << 0.0;
    QTest::newRow("sign alone") << "-" << comma << Status::NotANumber << 0.0;
    QTest::newRow("separator alone") << "," << comma << Status::NotANumber << 0.0;
    QTest::newRow("double sign") << "--1" << comma << Status::NotANumber << 0.0;
    QTest::newRow("hexadecimal") << "0x1A" << point << Status::NotANumber << 0.0;
    QTest::newRow("inf") << "inf" << point << Status::NotANumber << 0.0;
    QTest::newRow("nan") << "nan" << point << Status::NotANumber << 0.0;

    QTest::newRow("too large") << "1e400" << point << Status::OutOfRange << 0.0;
    QTest::newRow("too small") << "1e-400" << point << Status::OutOfRange << 0.0;
    QTest::newRow("subnormal") << "1e-310" << point << Status::OutOfRange << 0.0;
}

void TestMezurixUnits::parseNumber() {
    QFETCH(QString, text);
    QFETCH(QString, separator);
    QFETCH(Status, status);
    QFETCH(double, value);
    const Parsed p = mezurix::parseNumber(text.toStdString(), separator.toStdString());
    QCOMPARE(p.status, status);
    if (status == Status::Ok)
        QCOMPARE(p.value, value);
}

void TestMezurixUnits::formatNumber_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("text");

    const QString comma = QStringLiteral(",");
    const QString point = QStringLiteral(".");
    QTest::newRow("regional comma") << 1.5 << comma << "1,5";
    QTest::newRow("point") << 1.5 << point << "1.5";
    QTest::newRow("ten significant digits") << 6894.757293168361 << point << "6894.757293";
    QTest::newRow("last digit rounded") << 2.0 / 3.0 << comma << "0,6666666667";
    QTest::newRow("rounding noise hidden") << 0.1 + 0.2 << point << "0.3";
    QTest::newRow("whole number, no grouping") << 101325.0 << point << "101325";
    QTest::newRow("ten digits in plain form") << 1234567890.0 << point << "1234567890";
    QTest::newRow("beyond ten digits") << 12345678901.0 << comma << "1,23456789E+10";
    QTest::newRow("small in plain form") << 0.0001 << point << "0.0001";
    QTest::newRow("smaller with exponent") << 0.00001234 << comma << "1,234E-05";
    QTest::newRow("negative") << -40.0 << point << "-40";
    QTest::newRow("negative zero") << -0.0 << point << "0";
    QTest::newRow("huge") << 1e300 << point << "1E+300";
}

void TestMezurixUnits::formatNumber() {
    QFETCH(double, value);
    QFETCH(QString, separator);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(mezurix::formatNumber(value, separator.toStdString())), text);
}

// The whole road from typed text to shown values, as the window takes it.
void TestMezurixUnits::typedTextToEveryUnit() {
    const Unit& degC = unit("degC");
    const Conversion c = convertTyped("25,0", ",", degC);
    QCOMPARE(c.status, Status::Ok);
    std::vector<std::string> shown;
    for (double v : c.values)
        shown.push_back(mezurix::formatNumber(v, ","));
    QCOMPARE(shown, (std::vector<std::string>{"298,15", "25", "77", "536,67"}));

    QCOMPARE(convertTyped("-300", ",", degC).status, Status::BelowAbsoluteZero);
    QCOMPARE(convertTyped("25 °C", ",", degC).status, Status::NotANumber);
    QCOMPARE(convertTyped("", ",", degC).status, Status::Empty);
    QVERIFY(convertTyped("x", ",", degC).values.empty());
}

void TestMezurixUnits::formatNumberDigits_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("digits");
    QTest::addColumn<QString>("text");
    QTest::newRow("3 digits") << 6894.757293168361 << 3 << "6.89E+03";
    QTest::newRow("3 digits, small") << 0.012345 << 3 << "0.0123";
    QTest::newRow("6 digits") << 2.0 / 3.0 << 6 << "0.666667";
    QTest::newRow("15 digits") << 6894.757293168361 << 15 << "6894.75729316836";
    QTest::newRow("15 digits, noise of 0.1 + 0.2 still hidden") << 0.1 + 0.2 << 15 << "0.3";
    QTest::newRow("15 digits in plain form") << 123456789012345.0 << 15 << "123456789012345";
    QTest::newRow("below 3 is 3") << 2.0 / 3.0 << 1 << "0.667";
    QTest::newRow("above 15 is 15") << 2.0 / 3.0 << 17 << "0.666666666666667";
}

void TestMezurixUnits::formatNumberDigits() {
    QFETCH(double, value);
    QFETCH(int, digits);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(mezurix::formatNumber(value, ".", digits)), text);
}

// Standard volumes to mass and back through the molecular weight, worked out by hand as
// m = V p M / (R T) in 30-digit decimals.
void TestMezurixUnits::gasConversion_data() {
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<double>("value");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<double>("molecularWeight");
    QTest::addColumn<double>("expected");
    QTest::newRow("1 Nm3 of M 28 is 1.2492 kg")
        << QByteArray("Nm3") << 1.0 << QByteArray("gas:kg") << 28.0 << 1.24922093537619259064108;
    QTest::newRow("1 kg of M 28 is 0.80050 Nm3")
        << QByteArray("gas:kg") << 1.0 << QByteArray("Nm3") << 28.0 << 0.800498912307179866765359;
    QTest::newRow("1 Sm3 of methane is 0.67849 kg")
        << QByteArray("Sm3") << 1.0 << QByteArray("gas:kg") << 16.043 << 0.678499273444327904538994;
    QTest::newRow("1 MMscf of M 16.043 is 19.176 t")
        << QByteArray("MMscf") << 1.0 << QByteArray("gas:t") << 16.043 << 19.1760552167577179759102;
    QTest::newRow("1 Nm3 is 37.3257 scf, any gas")
        << QByteArray("Nm3") << 1.0 << QByteArray("scf") << 5.0 << 37.3256633257740686190619;
    QTest::newRow("1 MMSCFD of M 16.043 is 799.00 kg/h")
        << QByteArray("MMSCFD") << 1.0 << QByteArray("gas:kg/h") << 16.043
        << 799.002300698238248996257;
    QTest::newRow("1000 kg/h of M 44.01 is 509.29 Nm3/h")
        << QByteArray("gas:kg/h") << 1000.0 << QByteArray("Nm3/h") << 44.01
        << 509.292650411293712097933;
    QTest::newRow("1 lb/h of M 28 is 0.000325 MMSCFD")
        << QByteArray("gas:lb/h") << 1.0 << QByteArray("MMSCFD") << 28.0
        << 0.000325270938588516440304;
}

void TestMezurixUnits::gasConversion() {
    QFETCH(QByteArray, from);
    QFETCH(double, value);
    QFETCH(QByteArray, to);
    QFETCH(double, molecularWeight);
    QFETCH(double, expected);
    const double got =
        convert(value, unit(from.constData()), unit(to.constData()), molecularWeight);
    QVERIFY2(near(got, expected), describe(got, expected));
}

// Without a usable molecular weight the standard volumes still convert among themselves;
// the masses of gas are not known, and a typed mass says why nothing is shown.
void TestMezurixUnits::gasWithoutMolecularWeight() {
    for (double m : {kNoMolecularWeight, 0.0, -28.0, std::nan(""), HUGE_VAL}) {
        const Conversion c = convertAll(1, unit("Nm3"), m);
        QCOMPARE(c.status, Status::Ok);
        const auto units = unitsOf(Category::GasAmount);
        for (std::size_t i = 0; i < units.size(); ++i)
            QCOMPARE(std::isnan(c.values.at(i)), units[i].byMolecularWeight);
        QCOMPARE(convertAll(1, unit("gas:kg"), m).status, Status::NoMolecularWeight);
        QCOMPARE(convertAll(1, unit("gas:kg/h"), m).status, Status::NoMolecularWeight);
    }
    QVERIFY(needsMolecularWeight(Category::GasAmount));
    QVERIFY(needsMolecularWeight(Category::GasFlow));
    QVERIFY(!needsMolecularWeight(Category::Mass));
    // and the mass in the mass category needs none
    QCOMPARE(convertAll(1, unit("kg")).status, Status::Ok);
}

QTEST_APPLESS_MAIN(TestMezurixUnits)
#include "tst_mezurix_units.moc"
