#include "core/FunTablaTemporal.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace velmor;

class TstFunTablaTemporal : public QObject {
    Q_OBJECT
private slots:
    void soloNombresLibres();
    void nuncaSeRepiten();
};

void TstFunTablaTemporal::soloNombresLibres()
{
    // Every name but three is borne by a table of the scratch base, in lower case.
    const QSet<QString> libres {QStringLiteral("TBQ_7"), QStringLiteral("TBQ_123456"),
                                QStringLiteral("TBQ_999998")};
    QStringList tablas;
    tablas.reserve(999999);
    for (int i = 0; i < 999999; ++i) {
        const QString n = QStringLiteral("TBQ_") + QString::number(i);
        if (!libres.contains(n))
            tablas << n.toLower();
    }
    QSet<QString> dados;
    for (int i = 0; i < 3; ++i)
        dados.insert(DimeNombreTablaTemporal(tablas));
    QCOMPARE(dados, libres);
    QCOMPARE(DimeNombreTablaTemporal(tablas), QString());
}

void TstFunTablaTemporal::nuncaSeRepiten()
{
    const QRegularExpression forma(QStringLiteral("^TBQ_(0|[1-9][0-9]{0,5})$"));
    QSet<QString> dados;
    for (int i = 0; i < 5000; ++i) {
        const QString n = DimeNombreTablaTemporal();
        QVERIFY2(forma.match(n).hasMatch(), qPrintable(n));
        QVERIFY(n.mid(4).toInt() <= 999998);
        QVERIFY2(!dados.contains(n), qPrintable(n));
        dados.insert(n);
    }
}

QTEST_GUILESS_MAIN(TstFunTablaTemporal)
#include "tst_funtablatemporal.moc"
