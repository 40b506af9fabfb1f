#pragma once
// The records a database tree is built from. A dataset is a named
// component reading one table, or the rows of one query, from an SQLite
// database file or a PostgreSQL server, always read-only. Once open it
// holds its rows and walks them with a current record (First, Next, Eof,
// bookmarks); a field is looked up by name and gives its display text and
// its whole-number value.
//
// A detail dataset follows a master: for the master's current record it
// holds the rows whose link field equals the master's key field, read by
// a parameterised query (values are never pasted into SQL, names are
// quoted as identifiers).

#include "core/Component.h"
#include "core/Exceptions.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

class QSqlDatabase;
class QSqlQuery;

// What goes wrong while a database tree is built: a field or table that
// is not there, a value that is not a code, a database that cannot be
// reached. The message is the one the user sees.
class EDBTreeException : public Exception
{
    using Exception::Exception;
};

// Where the records are: the engine, the database and, for a server, how
// to reach it. The password is never stored with a document.
struct TTreeDatabase
{
    enum TEngine { deSQLite, dePostgreSQL };
    TEngine Engine = deSQLite;
    // SQLite: the file's path; PostgreSQL: the database's name.
    QString DatabaseName;
    QString Host; // PostgreSQL: host name or the folder of a local socket
    int Port = 0; // 0: the engine's default
    QString User;
    QString Password;

    // Reads "postgresql://user:password@host:port/database" (host may be
    // empty; "?host=/socket/folder" is understood) or a plain file path.
    static TTreeDatabase FromLocation(const QString &location);
    QString DisplayName() const;
    bool operator==(const TTreeDatabase &o) const;
};

class TTreeDataSet : public TComponent
{
    DX_OBJECT(TTreeDataSet)
public:
    explicit TTreeDataSet(TComponent *owner = nullptr);
    ~TTreeDataSet() override;

    const TTreeDatabase &Database() const { return FDatabase; }
    void SetDatabase(const TTreeDatabase &database);
    // A table, or (when SQL is not empty) a query; setting either closes
    // the dataset.
    const QString &TableName() const { return FTableName; }
    void SetTableName(const QString &value);
    const QString &SQL() const { return FSQL; }
    void SetSQL(const QString &value);
    // What the dataset reads, for messages ("employees" or the query).
    QString SourceName() const;

    // Makes this a detail of `master`: its rows are those whose
    // `detailField` equals the master's `masterField` in the current
    // master record. Null detaches it.
    void SetMaster(TTreeDataSet *master, const QString &masterField, const QString &detailField);
    TTreeDataSet *Master() const { return FMaster; }
    const QString &MasterField() const { return FMasterField; }
    const QString &DetailField() const { return FDetailField; }
    // The datasets that follow this one as their master.
    const std::vector<TTreeDataSet *> &Details() const { return FDetails; }

    // Connects and reads the rows (a detail reads those of the master's
    // current record). EDBTreeException names the database or the table
    // and the engine's reason when it cannot.
    void Open();
    void Close();
    bool Active() const { return FActive; }

    // ---- Fields
    const QStringList &FieldNames() const { return FFieldNames; }
    // The field's index, -1 when the dataset has no such field (names are
    // compared without regard to case, as SQL does).
    int FieldIndex(const QString &name) const;

    // ---- Records
    int RecordCount() const { return static_cast<int>(FRows.size()); }
    // A detail first reads the rows of the master's current record again
    // when that record changed.
    void First();
    void Next();
    bool Eof() const { return FCurrent >= RecordCount(); }
    int RecNo() const { return FCurrent; }
    // A bookmark is the record's position; going to one outside the rows
    // goes to the end.
    int Bookmark() const { return FCurrent; }
    void GotoBookmark(int bookmark);
    // The current record's value as text (empty for NULL or at the end).
    QString DisplayText(int field) const;
    QVariant Value(int field) const;
    // The value as a whole number: NULL and empty text give 0 with true;
    // anything else that is no whole number gives false.
    bool IntValue(int field, int &value) const;

    // Visual controls showing the dataset are not told of record moves
    // while disabled (calls nest).
    void DisableControls() { ++FControlsDisabled; }
    void EnableControls() { if (FControlsDisabled > 0) --FControlsDisabled; }
    bool ControlsDisabled() const { return FControlsDisabled > 0; }

    // The table names of a database (for the dialogs); throws like Open.
    static QStringList TableNames(const TTreeDatabase &database);

private:
    void ReadRows();
    QString SelectText(bool filtered) const;
    void OpenConnection();
    QVariant MasterKey() const;

    TTreeDatabase FDatabase;
    QString FTableName;
    QString FSQL;
    QString FConnectionName;
    TTreeDataSet *FMaster = nullptr;
    QString FMasterField;
    QString FDetailField;
    std::vector<TTreeDataSet *> FDetails;
    QStringList FFieldNames;
    std::vector<std::vector<QVariant>> FRows;
    int FCurrent = 0;
    bool FActive = false;
    bool FLoadedKeyValid = false;
    QVariant FLoadedKey;
    int FControlsDisabled = 0;
};
