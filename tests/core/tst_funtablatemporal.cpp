#include "core/FunTablaTemporal.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace velmor;

class TstFunTablaTemporal : public QObject {
    Q_OBJECT
private slots:
    void soloNombresLibres();
    void nombresDeCadaSorteo();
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
    for (int i = 0; i < 5; ++i) {
        const QString n = DimeNombreTablaTemporal(tablas);
        QVERIFY2(libres.contains(n), qPrintable(n));
    }
    // Every name taken: none is answered.
    for (const QString& n : libres)
        tablas << n;
    QCOMPARE(DimeNombreTablaTemporal(tablas), QString());
}

// Each call draws afresh: a name that no table bears may be answered again.
void TstFunTablaTemporal::nombresDeCadaSorteo()
{
    const QRegularExpression forma(QStringLiteral("^TBQ_(0|[1-9][0-9]{0,5})$"));
    QSet<QString> dados;
    bool repetido = false;
    for (int i = 0; i < 20000; ++i) {
        const QString n = DimeNombreTablaTemporal();
        QVERIFY2(forma.match(n).hasMatch(), qPrintable(n));
        QVERIFY(n.mid(4).toInt() <= 999998);
        repetido = repetido || dados.contains(n);
        dados.insert(n);
    }
    QVERIFY(repetido);
}

QTEST_GUILESS_MAIN(TstFunTablaTemporal)
#include "tst_funtablatemporal.moc"
