#pragma once
// Record sets. A read set is filled at once and detached: it holds nothing on the
// server. An editable set is bound to one table, locks its rows pessimistically
// (a write transaction on SQLite, SELECT ... FOR UPDATE on PostgreSQL) and writes
// through bound statements.

#include "core/Importe.h"
#include "core/Sesion.h"

#include <QSqlRecord>
#include <QVariant>
#include <functional>
#include <memory>

namespace velmor {

class Transaccion;

// Rows with named fields and a current position.
class RsBase {
public:
    virtual ~RsBase() = default;
    int RecordCount() const { return int(m_filas.size()); }
    bool EOF_() const { return m_pos >= m_filas.size() || m_filas.isEmpty(); }
    bool BOF() const { return m_pos < 0 || m_filas.isEmpty(); }
    bool vacio() const { return m_filas.isEmpty(); }
    void MoveFirst() { m_pos = 0; }
    void MoveLast() { m_pos = m_filas.size() - 1; }
    void MoveNext() { if (m_pos < m_filas.size()) ++m_pos; }
    void MovePrevious() { if (m_pos >= 0) --m_pos; }
    int posicion() const { return int(m_pos); }
    void irA(int fila) { m_pos = fila; }

    int numCampos() const { return m_campos.count(); }
    QString nombreCampo(int i) const { return m_campos.fieldName(i); }
    // Index of a field, matched without regard to case; -1 when absent.
    int indiceCampo(const QString& nombre) const { return m_campos.indexOf(nombre); }
    bool tieneCampo(const QString& nombre) const { return indiceCampo(nombre) >= 0; }

    QVariant valor(const QString& campo) const;
    QVariant valor(int i) const;
    QString texto(const QString& campo) const { return valor(campo).toString(); }
    qint64 entero(const QString& campo) const { return valor(campo).toLongLong(); }
    double real(const QString& campo) const { return valor(campo).toDouble(); }
    Importe importe(const QString& campo) const;
    QDate fecha(const QString& campo) const;

    // Moves to the first row from the current one (or from the first) that satisfies
    // the test; false at the end.
    bool Find(const std::function<bool(const RsBase&)>& prueba, bool desdeElPrincipio = true);

protected:
    QSqlRecord m_campos;
    QList<QVariantList> m_filas;
    qsizetype m_pos = 0;
};

class RsLectura : public RsBase {
public:
    // Keeps only the rows that satisfy the test; the position goes to the first.
    void Filter(const std::function<bool(const RsBase&)>& prueba);
    // Stable sort by one field.
    void Sort(const QString& campo, bool ascendente = true);

private:
    friend std::unique_ptr<RsLectura> AbreRsDesconectado(const Base&, const QString&, const QVariantList&);
};

class RsEditable : public RsBase {
public:
    ~RsEditable() override;
    // Starts a new row; its fields are set with setValor and written by Update.
    void AddNew();
    void Edit() {}
    void setValor(const QString& campo, const QVariant& v);
    // Writes the new or changed row; false with the pending error filled.
    bool Update();
    // Deletes the current row.
    bool Delete();
    // Ends the editing: the set's own transaction is committed. False (with the
    // pending error filled) when the commit failed and the changes were undone.
    bool Close();
    const QString& tabla() const { return m_tabla; }

private:
    friend std::unique_ptr<RsEditable> AbreRsEditable(const Base&, const QString&, const QString&,
                                                      const QVariantList&, const QString&);
    Base m_base;
    QString m_tabla;
    int m_iRecno = -1;
    bool m_nuevo = false;
    QVariantList m_editada;
    QList<bool> m_cambiado;
    std::unique_ptr<Transaccion> m_transaccion;
};

// Detached read set over any SELECT; shows the error box and answers nothing on failure.
std::unique_ptr<RsLectura> AbreRsDesconectado(const Base& base, const QString& sql,
                                              const QVariantList& valores = {});
std::unique_ptr<RsLectura> AbreRecordsetLectura(const Base& base, const QString& sql,
                                                const QVariantList& valores = {});
std::unique_ptr<RsLectura> AbreRecordsetListados(const Base& base, const QString& sql,
                                                 const QVariantList& valores = {});

// Editable set over the rows of one table (the table must have RECNO) that meet the
// condition (program-written SQL with "?" for each value); shows the error box and
// answers nothing on failure.
std::unique_ptr<RsEditable> AbreRsEditable(const Base& base, const QString& tabla, const QString& condicion = {},
                                           const QVariantList& valores = {}, const QString& orden = {});
std::unique_ptr<RsEditable> AbreRecordsetEditable(const Base& base, const QString& tabla,
                                                  const QString& condicion = {}, const QVariantList& valores = {},
                                                  const QString& orden = {});

} // namespace velmor
