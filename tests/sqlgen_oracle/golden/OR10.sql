/*
Created: 9 Dec 2025
Modified: 10 Dec 2025
Model: Shop
Author: Ann * / DROP TABLE x; --
Database: OR10
*/




-- Drop relationships section -------------------------------------------------

ALTER TABLE "ORDER_LINES" DROP CONSTRAINT "FK_LINES_ORDERS"
/
ALTER TABLE "ORDERS" DROP CONSTRAINT "FK_ORDERS_CUSTOMER"
/



-- Drop keys for tables section -------------------------------------------------

ALTER TABLE "CODES" DROP CONSTRAINT "PK_CODES"
/
ALTER TABLE "ORDER_LINES" DROP CONSTRAINT "PK_ORDER_LINES"
/
ALTER TABLE "ORDERS" DROP CONSTRAINT "PK_ORDERS"
/
ALTER TABLE "CUSTOMER" DROP CONSTRAINT "PK_CUSTOMER"
/
ALTER TABLE "CUSTOMER" DROP CONSTRAINT "AK_CUSTOMER_NAME"
/


-- Drop indexes section -------------------------------------------------

DROP INDEX "IX_CUSTOMER_NOTE"
/



-- Drop synonyms section --------------------------------------------------- 

DROP PUBLIC SYNONYM "CUST"
/

-- Drop tables section ---------------------------------------------------

DROP TABLE "TMP_WORK"
/
DROP TABLE "CODES"
/
DROP TABLE "ORDER_LINES"
/
DROP TABLE "ORDERS"
/
DROP TABLE "CUSTOMER"
/

-- Drop sequences section --------------------------------------------------- 

DROP SEQUENCE "SEQ_CUSTOMER"
/

-- Drop directories section --------------------------------------------------- 

DROP DIRECTORY "DATA_DIR"
/

-- Create directories section -------------------------------------------------

CREATE DIRECTORY "DATA_DIR" AS '/data/it''s'
/

-- Create sequences section -------------------------------------------------

CREATE SEQUENCE "SEQ_CUSTOMER"
 INCREMENT BY 1
 START WITH 100
 NOMAXVALUE
 NOMINVALUE
 CACHE 20
/

-- Create tables section -------------------------------------------------

-- Table "CUSTOMER"

CREATE TABLE "CUSTOMER" (
  "CUSTOMER_ID" Integer NOT NULL,
  "NAME" Varchar2(60 CHAR) CONSTRAINT "NN_CUSTOMER_NAME" NOT NULL,
  "NOTE" Varchar2(200 BYTE),
  "SECRET" Raw(16) ENCRYPT USING 'AES256'
)
/

-- Create indexes for table "CUSTOMER"

CREATE BITMAP INDEX "IX_CUSTOMER_NOTE" ON "CUSTOMER" ("NOTE")
/

-- Add keys for table "CUSTOMER"

ALTER TABLE "CUSTOMER" ADD CONSTRAINT "PK_CUSTOMER" PRIMARY KEY ("CUSTOMER_ID")
/

ALTER TABLE "CUSTOMER" ADD CONSTRAINT "AK_CUSTOMER_NAME" UNIQUE ("NAME")
/

-- Table and Columns comments section

COMMENT ON TABLE "CUSTOMER" IS 'Who buys; it''s us'
/
COMMENT ON COLUMN "CUSTOMER"."NOTE" IS 'Customer''s own note'
/

-- Table "ORDERS"

CREATE TABLE "ORDERS" (
  "ORDER_ID" Integer NOT NULL,
  "AMOUNT" Number(10,2) DEFAULT 0,
  "TOTAL" Number,
  "CUSTOMER_ID" Integer
)
/

-- Add keys for table "ORDERS"

ALTER TABLE "ORDERS" ADD CONSTRAINT "PK_ORDERS" PRIMARY KEY ("ORDER_ID")
/

-- Table "ORDER_LINES"

CREATE TABLE "ORDER_LINES" (
  "LINE_NO" Integer NOT NULL,
  "QTY" Integer,
  "ORDER_ID" Integer
)
partition  by reference	(FK_LINES_ORDERS)
/

-- Add keys for table "ORDER_LINES"

ALTER TABLE "ORDER_LINES" ADD CONSTRAINT "PK_ORDER_LINES" PRIMARY KEY ("LINE_NO")
/

-- Table "CODES"

CREATE TABLE "CODES" (
  "CODE" Integer,
  "LABEL" Date,
 CONSTRAINT "PK_CODES" PRIMARY KEY ("CODE")
)
organization
  index
/

-- Table "TMP_WORK"

CREATE GLOBAL TEMPORARY TABLE "TMP_WORK" (
  "WORK_ID" Integer
)
ON COMMIT PRESERVE ROWS
/

-- Create synonyms section -------------------------------------------------

CREATE PUBLIC SYNONYM "CUST" FOR "CUSTOMER"
/

-- Trigger for sequence "SEQ_CUSTOMER" for column CUSTOMER_ID in table "CUSTOMER" ---------

CREATE OR REPLACE TRIGGER "ts_CUSTOMER_SEQ_CUSTOMER" BEFORE INSERT
ON "CUSTOMER" FOR EACH ROW
BEGIN
	SELECT "SEQ_CUSTOMER".nextval INTO :new."CUSTOMER_ID" FROM DUAL;
END;
/
CREATE OR REPLACE TRIGGER "tsu_CUSTOMER_SEQ_CUSTOMER" AFTER UPDATE OF "CUSTOMER_ID"
ON "CUSTOMER" FOR EACH ROW
BEGIN
	RAISE_APPLICATION_ERROR(-20010,'Cannot update column "CUSTOMER_ID" in table "CUSTOMER" as it uses sequence.');
END;
/


-- Create relationships section ------------------------------------------------- 

ALTER TABLE "ORDERS" ADD CONSTRAINT "FK_ORDERS_CUSTOMER" FOREIGN KEY ("CUSTOMER_ID") REFERENCES "CUSTOMER" ("CUSTOMER_ID") ON DELETE CASCADE
/

ALTER TABLE "ORDER_LINES" ADD CONSTRAINT "FK_LINES_ORDERS" FOREIGN KEY ("ORDER_ID") REFERENCES "ORDERS" ("ORDER_ID") DEFERRABLE DISABLE VALIDATE
/



